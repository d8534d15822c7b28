// The computer a saved log belongs to, learnt from its newest record without reading the whole
// log: the answer the whole read gives, for real logs and for logs whose newest chunk is damaged,
// repeats another or is not the last in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/log_file.h"
#include "support/evtx_writer.h"
#include "support/scratch_dir.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t kT0 = 1700000000;

/// A chunk of records first to last, each an EventLog start (which the reading keeps) written
/// by computer.
Bytes Chunk(uint64_t first, uint64_t last, const std::string& computer) {
    EvtxChunkWriter chunk("System", computer);
    for (uint64_t id = first; id <= last; ++id) {
        EXPECT_TRUE(chunk.AddEvent({"EventLog", 6005, id, kT0 + static_cast<int64_t>(id), {}, {}}));
    }
    return chunk.Finish();
}

/// chunk with its records' bytes changed after its checksums were written.
Bytes RecordsDamaged(Bytes chunk) {
    chunk[kEvtxChunkHeaderSize + 40] ^= 0xFF;
    return chunk;
}

/// chunk with its header changed after its checksum was written: it numbers its records higher.
Bytes HeaderDamaged(Bytes chunk) {
    chunk[kEvtxLastRecordIdOffset] += 50;
    return chunk;
}

/// chunk resealed with its free space past its end.
Bytes FreeSpaceOutside(Bytes chunk) {
    chunk[kEvtxFreeSpaceOffset + 2] = 0x02;
    SealEvtxChunk(chunk);
    return chunk;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

/// The computer of the newest record the whole reading of the log gives.
std::string WholeReadComputer(EventSource& log) {
    LogEvent newest;
    if (!log.Open() || log.ReadOlder(newest) != ReadStatus::Record) return {};
    return newest.computer;
}

/// NewestComputer of the log at path, and after it the whole read of the same source, opened
/// again, and of a fresh one: the two must agree.
std::string NewestComputerAsTheWholeReadFinds(const std::string& path) {
    ReadProblem problem;
    const auto log = OpenLogFile(path, problem);
    const auto fresh = OpenLogFile(path, problem);
    if (log == nullptr || fresh == nullptr) {
        ADD_FAILURE() << path << " is no log";
        return {};
    }
    const std::string computer = log->NewestComputer();
    EXPECT_EQ(computer, WholeReadComputer(*fresh));
    EXPECT_EQ(WholeReadComputer(*log), computer) << "read again after";
    return computer;
}

TEST(NewestComputer, EveryRealLogAsItsWholeReadNamesIt) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    std::size_t logs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(RealLogsDir())) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".evtx" && extension != ".Evt") continue;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_FALSE(NewestComputerAsTheWholeReadFinds(entry.path().string()).empty());
        ++logs;
    }
    EXPECT_GT(logs, 0u);
}

// Chunks are weighed as the whole read weighs them: by their records' numbers, not their place,
// and only those its checks let through.
TEST(NewestComputer, EvtxChunkHoldingTheNewestRecordsNamesIt) {
    const struct {
        const char* name;
        std::vector<Bytes> chunks;
        std::size_t cutInsideLast = 0;  ///< bytes of the last chunk the file keeps; 0: all
        const char* computer;
    } cases[] = {
        {"in order", {Chunk(1, 3, "A"), Chunk(4, 6, "B")}, 0, "B"},
        {"wrapped", {Chunk(7, 9, "C"), Chunk(1, 3, "A"), Chunk(4, 6, "B")}, 0, "C"},
        {"newest records damaged",
         {Chunk(7, 9, "C"), Chunk(1, 3, "A"), RecordsDamaged(Chunk(4, 6, "B"))},
         0,
         "C"},
        {"wrapped, newest records damaged",
         {RecordsDamaged(Chunk(7, 9, "C")), Chunk(1, 3, "A"), Chunk(4, 6, "B")},
         0,
         "B"},
        {"newest header damaged", {Chunk(1, 3, "A"), HeaderDamaged(Chunk(4, 6, "B"))}, 0, "A"},
        {"newest free space outside",
         {Chunk(1, 3, "A"), FreeSpaceOutside(Chunk(4, 6, "B"))},
         0,
         "A"},
        {"newest repeats a sound chunk",
         {Chunk(1, 3, "A"), Chunk(4, 6, "B"), Chunk(4, 6, "C")},
         0,
         "B"},
        {"numbered higher, overlapping a sound chunk",
         {Chunk(1, 3, "A"), Chunk(2, 9, "C")},
         0,
         "A"},
        {"repeats a damaged chunk",
         {Chunk(1, 3, "A"), RecordsDamaged(Chunk(4, 6, "B")), Chunk(4, 6, "C")},
         0,
         "C"},
        {"repeats a chunk after a damaged one it overlaps",
         {Chunk(1, 3, "A"), RecordsDamaged(Chunk(4, 9, "B")), Chunk(7, 8, "C"), Chunk(5, 6, "D")},
         0,
         "C"},
        {"newest cut short", {Chunk(1, 3, "A"), Chunk(4, 6, "B")}, 4096, "A"},
        {"no sound chunk", {RecordsDamaged(Chunk(1, 3, "A"))}, 0, ""},
    };
    const ScratchDir dir("newest_computer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = BuildEvtx(c.chunks);
        if (c.cutInsideLast > 0) file.resize(file.size() - kEvtxChunkSize + c.cutInsideLast);
        const std::string path = dir.Path("System.evtx");
        WriteFile(path, file);
        EXPECT_EQ(NewestComputerAsTheWholeReadFinds(path), c.computer);
    }
}

}  // namespace
