// Each report format of one synthetic log held in memory, written to a stream that keeps
// nothing: what the writers cost on top of the scan, JSON against CSV and the table.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "memory_source.h"
#include "refresh/vantor_texts.h"
#include "report/report_formats.h"

namespace {

// Counts the bytes it is given and drops them.
class CountingBuffer : public std::streambuf {
  public:
    int64_t bytes = 0;

  protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        bytes += count;
        return count;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
};

void BM_ReportFormat(benchmark::State& state) {
    static const MemoryLog log = MakeSyntheticLog(20'000, 5);
    const ReportFormat& format = kReportFormats[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(format.name));
    int64_t bytes = 0;
    for (auto _ : state) {
        MemorySource source(log);
        CountingBuffer buffer;
        std::ostream out(&buffer);
        const ReportInput input{source,   LocalTimeRule::Fixed(480),
                                480,      DefaultVantorTexts(),
                                ':',      LogOrigin::Saved,
                                "memory", {},
                                {},       {}};
        benchmark::DoNotOptimize(format.write(input, out));
        bytes += buffer.bytes;
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(log.newestFirst.size()));
}
BENCHMARK(BM_ReportFormat)->DenseRange(0, kReportFormats.size() - 1)->Unit(benchmark::kMillisecond);

}  // namespace
