// Saved logs read newest first from a file in the page cache: the readers alone, and a whole
// scan with the pairing rules and user lookups on top.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "history/logs/evt/evt_file_source.h"
#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/login/wtmp_source.h"
#include "history/scan/event_scan.h"
#include "support/evt_writer.h"
#include "support/evtx_writer.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr std::size_t kRecords = 100'000;

const std::string& WtmpFile() {
    static const ScratchFile file("bench-wtmp");
    // The comma expression writes the log once, on the first call, after file exists; later calls
    // and benchmarks share the result.
    static const bool written = (WriteLargeWtmp(file.path(), kRecords, 11), true);
    (void)written;
    return file.path();
}

const std::string& EvtFile() {
    static const ScratchFile file("bench-evt");
    static const bool written = (WriteLargeEvt(file.path(), kRecords, 11), true);
    (void)written;
    return file.path();
}

const std::string& EvtxFile() {
    static const ScratchFile file("bench-evtx");
    static const bool written = (WriteLargeEvtx(file.path(), kRecords, 11), true);
    (void)written;
    return file.path();
}

// Call it after the timed loop, when the iteration count is final. Items are the records written
// to the log, not those the reader hands back, so 20 passes count as 2,000,000 even if a reader
// filters some out.
void CountBytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRecords));
}

// The source is built once, outside the timing, but Open is timed with the reads. Each pass counts
// on Open to go back to the newest record; otherwise the second pass would find nothing left to
// read.
template <class Source>
void ReadAll(benchmark::State& state, const std::string& path) {
    Source source(path);
    for (auto _ : state) {
        if (!source.Open()) state.SkipWithError("cannot open the log");
        LogEvent record;
        while (source.ReadOlder(record) == ReadStatus::Record) benchmark::DoNotOptimize(record);
    }
    CountBytes(state, path);
}

// Times the same source under ScanEventLog, with a fixed offset so that this computer's time zone
// has no part in the figures.
template <class Source>
void ScanAll(benchmark::State& state, const std::string& path) {
    Source source(path);
    TSessionList history;
    for (auto _ : state) {
        const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(480), history);
        // A scan that stops early would look fast, so it is reported as an error with its problem
        // text instead of a time.
        if (!outcome.complete) {
            state.SkipWithError(ProblemsText(outcome.problem, ProblemLanguage::English).c_str());
        }
    }
    // Taken once after the loop, from the history as the last scan left it.
    state.counters["sessions"] = static_cast<double>(history.count());
    CountBytes(state, path);
}

// WtmpFile() is evaluated before ReadAll starts its loop, so writing the log is never timed.
void BM_ReadWtmp(benchmark::State& state) { ReadAll<WtmpSource>(state, WtmpFile()); }
BENCHMARK(BM_ReadWtmp)->Unit(benchmark::kMillisecond);

void BM_ScanWtmp(benchmark::State& state) { ScanAll<WtmpSource>(state, WtmpFile()); }
BENCHMARK(BM_ScanWtmp)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_ReadEvt(benchmark::State& state) { ReadAll<EvtFileSource>(state, EvtFile()); }
BENCHMARK(BM_ReadEvt)->Unit(benchmark::kMillisecond);

void BM_ScanEvt(benchmark::State& state) { ScanAll<EvtFileSource>(state, EvtFile()); }
BENCHMARK(BM_ScanEvt)->Unit(benchmark::kMillisecond);

void BM_ReadEvtx(benchmark::State& state) { ReadAll<EvtxFileSource>(state, EvtxFile()); }
BENCHMARK(BM_ReadEvtx)->Unit(benchmark::kMillisecond);

void BM_ScanEvtx(benchmark::State& state) { ScanAll<EvtxFileSource>(state, EvtxFile()); }
BENCHMARK(BM_ScanEvtx)->Unit(benchmark::kMillisecond);
