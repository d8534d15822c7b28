// The texts every list row needs: run times and date-times, and their decoding for display.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "history/time/date_time.h"
#include "history/time/durations.h"
#include "refresh/vantor_texts.h"
#include "shared/text_encoding.h"

namespace {

// Spread over seconds to weeks, so every branch of FormatDuration is taken.
std::vector<int64_t> SampleDurations() {
    std::vector<int64_t> seconds;
    // Grows by half each time: 0, 7, 17, 32, 55 and so on to 1,723,573, just under 20 days, 30
    // values in all. Without the + 7 it would stay at 0 and the loop would not end.
    for (int64_t s = 0; s < 2'000'000; s = s * 3 / 2 + 7) seconds.push_back(s);
    return seconds;
}

std::vector<TDateTime> SampleTimes() {
    std::vector<TDateTime> times;
    // Gives 41 stamps from 1970 into 2093. The step is 1,130 days and 6:12:01, so the time of day
    // changes along with the date. The first value past the limit, 4,003,827,161, still fits in 32
    // bits, so t ends the loop instead of wrapping round.
    for (uint32_t t = 0; t < 4'000'000'000u; t += 97'654'321u) times.push_back(EventTime(t, 480));
    return times;
}

void BM_FormatDuration(benchmark::State& state) {
    // The samples are made before the loop, so only the formatting is timed.
    const auto seconds = SampleDurations();
    const DurationSuffixes& suffixes = DefaultVantorTexts().suffixes;
    for (auto _ : state) {
        for (int64_t s : seconds) benchmark::DoNotOptimize(FormatDuration(s, suffixes));
    }
    // One item is one formatted text, so the item rate is calls per second and not passes over the
    // samples.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(seconds.size()));
}
BENCHMARK(BM_FormatDuration);

void BM_FormatDateTimeText(benchmark::State& state) {
    const auto times = SampleTimes();
    for (auto _ : state) {
        for (TDateTime t : times) benchmark::DoNotOptimize(FormatDateTimeText(t, ':'));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_FormatDateTimeText);

void BM_FormatDateText(benchmark::State& state) {
    const auto times = SampleTimes();
    for (auto _ : state) {
        for (TDateTime t : times) benchmark::DoNotOptimize(FormatDateText(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_FormatDateText);

void BM_FormatHourMinuteText(benchmark::State& state) {
    const auto times = SampleTimes();
    for (auto _ : state) {
        for (TDateTime t : times) benchmark::DoNotOptimize(FormatHourMinuteText(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_FormatHourMinuteText);

// What the report and the window decode for each row: its run time and status.
void BM_Cp936ToUtf8(benchmark::State& state) {
    const VantorTexts& t = DefaultVantorTexts();
    std::vector<std::string> texts = {t.FStatusRunning, t.FStatusNormal, t.FStatusAbnormal};
    // The narrowing to int32_t loses nothing, as the samples stay below 2,000,000. With the three
    // status texts this makes 33 texts, formatted ahead of the loop so that only their decoding is
    // timed.
    for (int32_t s : SampleDurations()) texts.push_back(FormatDuration(s, t.suffixes));
    for (auto _ : state) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(Cp936ToUtf8(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_Cp936ToUtf8);

void BM_UserNameToUtf8(benchmark::State& state) {
    // Three plain ASCII names and two with bytes above 0x7F, so the item rate is a mean over both
    // kinds and shifts if the mix is changed.
    const std::vector<std::string> names = {"alice", "administrator", "\xE5\xBC\xA0\xE4\xBC\x9F",
                                            "\xD5\xC5\xCE\xB0", "xiaoming"};
    for (auto _ : state) {
        for (const std::string& name : names) benchmark::DoNotOptimize(UserNameToUtf8(name));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_UserNameToUtf8);

}  // namespace
