// evtx_bench [RECORDS]: times the .evtx reader, a walk of the same file's chunk and record
// headers alone, and evtxexport -f xml (when it is installed), on the largest real log beside
// the project and on a generated log of RECORDS records (100,000 unless given); medians of
// five runs, with the ratios against the goals (at most 0.02 times evtxexport, at most 5 times
// the header walk).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_chunk.h"
#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/log_file.h"
#include "support/evtx_writer.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

constexpr int kRuns = 5;

double MedianSeconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

/// Reads the log as the report does; gives the records that matter.
std::size_t ReadWithReader(const std::string& path) {
    ReadProblem problem;
    const auto source = OpenLogFile(path, problem);
    if (!source || !source->Open()) return 0;
    std::size_t records = 0;
    LogEvent record;
    while (source->ReadOlder(record) == ReadStatus::Record) ++records;
    return records;
}

/// Walks every chunk's records by their headers alone; gives how many there are.
std::size_t WalkHeaders(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(kEvtxChunkSize);
    in.seekg(kEvtxFileHeaderBlock);
    std::size_t records = 0;
    while (in.read(reinterpret_cast<char*>(bytes.data()), kEvtxChunkSize)) {
        const EvtxChunk chunk(bytes);
        if (!chunk.HasSignature()) continue;
        EvtxChunk::Record record;
        ReadProblem problem;
        for (std::size_t at = kEvtxChunkHeaderSize;
             at < chunk.FreeSpace() && chunk.RecordAt(at, record, problem); at += record.size) {
            ++records;
        }
    }
    return records;
}

void Compare(const std::string& name, const std::string& path, bool haveEvtxexport) {
    std::size_t kept = 0, walked = 0;
    const double reader = MedianSeconds([&] { kept = ReadWithReader(path); });
    const double walk = MedianSeconds([&] { walked = WalkHeaders(path); });
    std::printf("%s: %.1f MiB, %zu records, %zu that matter\n", name.c_str(),
                static_cast<double>(std::filesystem::file_size(path)) / (1 << 20), walked, kept);
    std::printf("  reader           %8.4f s\n", reader);
    std::printf("  header walk      %8.4f s   reader / walk = %.2f (goal <= 5)\n", walk,
                reader / walk);
    if (haveEvtxexport) {
        const std::string command = "evtxexport -f xml '" + path + "' >/dev/null 2>&1";
        const double exported = MedianSeconds([&] {
            if (std::system(command.c_str()) == -1) std::perror("evtxexport");
        });
        std::printf("  evtxexport -f xml %7.4f s   reader / evtxexport = %.4f (goal <= 0.02)\n",
                    exported, reader / exported);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t records = argc > 1 ? std::stoul(argv[1]) : 100'000;
    const bool haveEvtxexport = std::system("command -v evtxexport >/dev/null 2>&1") == 0;
    if (!haveEvtxexport) std::printf("evtxexport is not installed: its column is left out\n");
    std::string largest;
    if (const std::string dir = RealLogsDir(); !dir.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".evtx" &&
                (largest.empty() || entry.file_size() > std::filesystem::file_size(largest))) {
                largest = entry.path().string();
            }
        }
    }
    if (!largest.empty()) {
        Compare(std::filesystem::path(largest).filename().string(), largest, haveEvtxexport);
    }
    const ScratchFile generated("bench.evtx");
    WriteLargeEvtx(generated.path(), records, 2024);
    Compare("generated log", generated.path(), haveEvtxexport);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the reader and walk: %.1f MiB\n",
                static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
