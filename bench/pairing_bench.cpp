// The pairing rules alone, over a log in memory, so no file or decoding cost hides their own.
#include <benchmark/benchmark.h>

#include "history/scan/event_scan.h"
#include "memory_source.h"

namespace {

void BM_ScanEventLog(benchmark::State& state) {
    const MemoryLog log = MakeSyntheticLog(static_cast<std::size_t>(state.range(0)), 7);
    MemorySource source(log);
    TSessionList history;
    for (auto _ : state) {
        const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(480), history);
        benchmark::DoNotOptimize(outcome.complete);
    }
    state.counters["records"] = static_cast<double>(log.newestFirst.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.newestFirst.size()));
}
BENCHMARK(BM_ScanEventLog)
    ->ArgName("sessions")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
