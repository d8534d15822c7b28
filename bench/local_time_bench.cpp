// The offset of each boot and shutdown by this computer's zone rules, in a zone with daylight
// saving: with the span the rule remembers, with a lookup of the C library for every stamp, and
// in a whole scan, to set beside BM_ScanEventLog's fixed offset.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <random>
#include <vector>

#include "history/scan/event_scan.h"
#include "history/time/local_time_rule.h"
#include "memory_source.h"

namespace {

// Boot and shutdown stamps of a log read newest first, from 2030 back to 2020: a minute to
// largestGap seconds apart, a day for a computer used as most are, ten minutes for one that
// keeps restarting.
std::vector<uint32_t> NewestFirstStamps(uint32_t largestGap) {
    std::mt19937 random(3);
    std::vector<uint32_t> stamps;
    for (uint32_t t = 1893456000; t > 1577836800;) {
        stamps.push_back(t);
        t -= std::uniform_int_distribution<uint32_t>(60, largestGap)(random);
    }
    return stamps;
}

LocalTimeRule NewYorkRule() {
    setenv("TZ", "America/New_York", 1);
    return LocalTimeRule::ThisComputer();
}

void BM_ZoneOffsetRemembered(benchmark::State& state) {
    const std::vector<uint32_t> stamps = NewestFirstStamps(static_cast<uint32_t>(state.range(0)));
    const LocalTimeRule start = NewYorkRule();
    for (auto _ : state) {
        LocalTimeRule rule = start;
        for (uint32_t s : stamps) benchmark::DoNotOptimize(rule.OffsetSecondsAt(s));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stamps.size()));
}
BENCHMARK(BM_ZoneOffsetRemembered)->ArgName("gap")->Arg(600)->Arg(86400);

void BM_ZoneOffsetLookedUpEachTime(benchmark::State& state) {
    const std::vector<uint32_t> stamps = NewestFirstStamps(static_cast<uint32_t>(state.range(0)));
    NewYorkRule();
    for (auto _ : state) {
        for (uint32_t s : stamps) {
            int32_t offset = 0;
            benchmark::DoNotOptimize(local_time_platform::ZoneOffsetAt(s, offset));
            benchmark::DoNotOptimize(offset);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stamps.size()));
}
BENCHMARK(BM_ZoneOffsetLookedUpEachTime)->ArgName("gap")->Arg(600)->Arg(86400);

void BM_ScanEventLogByZoneRules(benchmark::State& state) {
    const MemoryLog log = MakeSyntheticLog(static_cast<std::size_t>(state.range(0)), 7);
    MemorySource source(log);
    TSessionList history;
    const LocalTimeRule rule = NewYorkRule();
    for (auto _ : state) {
        const ScanOutcome outcome = ScanEventLog(source, rule, history);
        benchmark::DoNotOptimize(outcome.complete);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.newestFirst.size()));
}
BENCHMARK(BM_ScanEventLogByZoneRules)
    ->ArgName("sessions")
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
