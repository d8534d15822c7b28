// evtx_bench [RECORDS]: times the .evtx reader in this process against its floors, a walk of
// the same file's chunk and record headers and that walk with zlib's CRC-32 of every chunk and
// its records (WalkEvtxFloor), and against evtxexport -f xml (when it is installed), on every
// real log beside the project and on a generated log of RECORDS records shaped as a real
// System log (1,000,000 unless given); medians of eleven runs (three of evtxexport), with the
// ratios against the goals: at most 2 times the checksum walk on a real log and 3 times on the
// generated one, at most 0.02 times evtxexport on a log of 3 MB or more, where start-up is not most
// of its time.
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

#include "evtx_floor_walk.h"
#include "history/logs/log_file.h"
#include "support/evtx_writer.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

constexpr int kRuns = 11, kExportRuns = 3;  // evtxexport takes seconds on a large log
constexpr uintmax_t kExportGoalBytes = 3'000'000;

double MedianSeconds(const std::function<void()>& run, int runs = kRuns) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[runs / 2];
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

void Compare(const std::string& name, const std::string& path, double floorGoal,
             bool haveEvtxexport) {
    std::size_t kept = 0;
    EvtxFloorWalk walked;
    const double reader = MedianSeconds([&] { kept = ReadWithReader(path); });
    const double headers = MedianSeconds([&] { walked = WalkEvtxFloor(path, false); });
    const double checksums = MedianSeconds([&] { walked = WalkEvtxFloor(path, true); });
    const uintmax_t size = std::filesystem::file_size(path);
    std::printf("%s: %.1f MiB, %llu records, %zu that matter\n", name.c_str(),
                static_cast<double>(size) / (1 << 20),
                static_cast<unsigned long long>(walked.records), kept);
    std::printf("  reader            %8.4f s\n", reader);
    std::printf("  header walk       %8.4f s   reader / walk = %.2f\n", headers, reader / headers);
    std::printf("  checksum walk     %8.4f s   reader / walk = %.2f (goal <= %g) %s\n", checksums,
                reader / checksums, floorGoal, reader / checksums <= floorGoal ? "MET" : "MISSED");
    if (haveEvtxexport) {
        const std::string command = "evtxexport -f xml '" + path + "' >/dev/null 2>&1";
        const double exported = MedianSeconds(
            [&] {
                if (std::system(command.c_str()) == -1) std::perror("evtxexport");
            },
            kExportRuns);
        std::printf("  evtxexport -f xml %8.4f s   reader / evtxexport = %.4f", exported,
                    reader / exported);
        if (size >= kExportGoalBytes) {
            std::printf(" (goal <= 0.02) %s", reader / exported <= 0.02 ? "MET" : "MISSED");
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t records = argc > 1 ? std::stoul(argv[1]) : 1'000'000;
    const bool haveEvtxexport = std::system("command -v evtxexport >/dev/null 2>&1") == 0;
    if (!haveEvtxexport) std::printf("evtxexport is not installed: its column is left out\n");
    std::vector<std::filesystem::path> real;
    if (const std::string dir = RealLogsDir(); !dir.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".evtx") real.push_back(entry.path());
        }
    }
    std::sort(real.begin(), real.end());
    for (const std::filesystem::path& log : real) {
        Compare(log.filename().string(), log.string(), 2, haveEvtxexport);
    }
    const ScratchFile generated("bench.evtx");
    WriteLargeEvtx(generated.path(), records, 2024);
    Compare("generated log", generated.path(), 3, haveEvtxexport);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the reader and walks: %.1f MiB\n",
                static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
