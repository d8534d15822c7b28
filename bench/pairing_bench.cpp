// The pairing rules alone, over a log in memory, so no file or decoding cost hides their own.
#include <benchmark/benchmark.h>

#include "history/event_scan.h"
#include "memory_source.h"

namespace {

void BM_ScanEventLog(benchmark::State& state) {
    const auto records = static_cast<std::size_t>(state.range(0));
    MemorySource source = MakeSyntheticLog(records, 7);
    TSessionList history;
    for (auto _ : state) {
        const ScanOutcome outcome = ScanEventLog(source, 480, history);
        benchmark::DoNotOptimize(outcome.complete);
    }
    state.counters["sessions"] = static_cast<double>(history.count());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records));
}
BENCHMARK(BM_ScanEventLog)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
