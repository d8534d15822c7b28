// The texts every list row needs: run times and date-times.
#include <benchmark/benchmark.h>

#include <vector>

#include "history/date_time.h"
#include "history/durations.h"
#include "mainwindow/logic/vantor_texts.h"

namespace {

// Spread over seconds to weeks, so every branch of FormatDuration is taken.
std::vector<int64_t> SampleDurations() {
    std::vector<int64_t> seconds;
    for (int64_t s = 0; s < 2'000'000; s = s * 3 / 2 + 7) seconds.push_back(s);
    return seconds;
}

std::vector<TDateTime> SampleTimes() {
    std::vector<TDateTime> times;
    for (uint32_t t = 0; t < 4'000'000'000u; t += 97'654'321u) times.push_back(EventTime(t, 480));
    return times;
}

void BM_FormatDuration(benchmark::State& state) {
    const auto seconds = SampleDurations();
    const DurationSuffixes& suffixes = DefaultVantorTexts().suffixes;
    for (auto _ : state) {
        for (int64_t s : seconds) benchmark::DoNotOptimize(FormatDuration(s, suffixes));
    }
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

}  // namespace
