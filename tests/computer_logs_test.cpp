// Files and folders of several computers' logs: which files are logs, which computer each
// belongs to, and one computer's logs read as the one log they are parts or copies of.
#include "history/logs/computer_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/evtx_writer.h"
#include "support/scratch_dir.h"
#include "support/test_paths.h"
#include "support/wtmp_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kT0 = 1700000000;
constexpr std::size_t kEvtxHeader = 4096, kEvtxChunk = 65536;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A session as text, so that two histories compare whole and show where they differ.
std::vector<std::string> SessionTexts(const TSessionList& history) {
    std::vector<std::string> texts;
    for (const TVantorData& s : history) {
        texts.push_back(FormatDateTimeText(s.BootTime, ':') + " - " +
                        FormatDateTimeText(s.ShutdownTime, ':') + " " + s.UserName + " end " +
                        std::to_string(static_cast<int>(s.End)));
    }
    return texts;
}

// The sessions, and last how the reading ended: a log cut short stays cut short when merged.
std::vector<std::string> ScanSource(EventSource& source) {
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened);
    std::vector<std::string> texts = SessionTexts(history);
    texts.push_back(outcome.complete ? "read whole" : "stopped");
    return texts;
}

std::vector<std::string> ScanAlone(const std::string& file) {
    ReadProblem problem;
    const auto source = OpenLogFile(file, problem);
    if (source == nullptr) {
        ADD_FAILURE() << file << " is no log";
        return {};
    }
    return ScanSource(*source);
}

std::vector<std::string> ScanComputer(const ComputerLogs& logs) {
    ReadProblem problem;
    const auto source = MakeComputerLog(logs, problem);
    if (source == nullptr) {
        ADD_FAILURE() << logs.computer << " has no log";
        return {};
    }
    EXPECT_TRUE(problem.file.empty()) << problem.file;
    return ScanSource(*source);
}

std::vector<std::string> Names(const std::vector<ComputerLogs>& computers) {
    std::vector<std::string> names;
    for (const ComputerLogs& c : computers) names.push_back(c.computer);
    return names;
}

// The folder of real logs: each file is its own computer, named by its newest record, with the
// sessions of that file read alone; the notes beside them are no log.
TEST(ComputerLogs, AFolderOfRealLogsGivesEachComputerTheSessionsOfItsFile) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const GatheredLogs gathered = GatherLogs({RealLogsDir()});
    EXPECT_EQ(gathered.files.size(), 6u);
    EXPECT_EQ(gathered.skipped, 1u);  // PROVENANCE.md
    const auto computers = GroupByComputer(gathered.files, "here");
    EXPECT_EQ(Names(computers),
              (std::vector<std::string>{"ASLWinClient.aperture.sci", "DC1.internal.greendale.edu",
                                        "DESKTOP-29U0NPI", "WKS-WIN764BITB.shieldbase.local",
                                        "WKS-WINXP32BIT", "proactive-PC"}));
    for (const ComputerLogs& computer : computers) {
        SCOPED_TRACE(computer.computer);
        ASSERT_EQ(computer.files.size(), 1u);
        EXPECT_EQ(ScanComputer(computer), ScanAlone(computer.files[0]));
    }
}

// A real log split at a chunk boundary into an archive and the live log, as Windows leaves
// them when the log fills, and copies of it under other names: one computer, the whole log's
// sessions, the session that spans the boundary paired whole.
TEST(ComputerLogs, ArchivesAndCopiesOfALogReadAsTheWholeLog) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const std::string real = RealLogsDir() + "/plaso-win7x64-System.evtx";
    const std::vector<uint8_t> bytes = FileBytes(real);
    const std::size_t counted = bytes[42] | (bytes[43] << 8);
    ASSERT_GE(bytes.size(), kEvtxHeader + counted * kEvtxChunk);
    std::vector<std::vector<uint8_t>> chunks;
    for (std::size_t i = 0; i < counted; ++i) {
        const auto begin =
            bytes.begin() + static_cast<std::ptrdiff_t>(kEvtxHeader + i * kEvtxChunk);
        chunks.emplace_back(begin, begin + kEvtxChunk);
    }
    const std::vector<std::vector<uint8_t>> older(chunks.begin(), chunks.begin() + 4);
    const std::vector<std::vector<uint8_t>> newer(chunks.begin() + 4, chunks.end());

    const ScratchDir dir("computer_logs_split");
    WriteBytes(dir.Path("pc/Archive-System-2014.evtx"), BuildEvtx(older));
    WriteBytes(dir.Path("pc/System.evtx"), BuildEvtx(newer));
    WriteBytes(dir.Path("backup/System.evtx"), bytes);
    WriteBytes(dir.Path("backup/again/System copy.evtx"), bytes);

    const std::vector<std::string> whole = ScanAlone(real);
    std::vector<std::string> halves = ScanAlone(dir.Path("pc/System.evtx"));
    const std::vector<std::string> olderAlone = ScanAlone(dir.Path("pc/Archive-System-2014.evtx"));
    halves.pop_back();
    halves.insert(halves.end(), olderAlone.begin(), olderAlone.end());
    ASSERT_NE(halves, whole);  // the boundary cuts a session: read apart, the halves differ

    const struct {
        const char* name;
        std::vector<std::string> paths;
    } cases[] = {
        {"the archive and the live log", {dir.Path("pc")}},
        {"the parts and copies", {dir.Path("backup"), dir.Path("pc")}},
        {"a copy named twice and the parts", {real, dir.Path("pc"), real}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto computers = GroupByComputer(GatherLogs(c.paths).files, "here");
        ASSERT_EQ(Names(computers), std::vector<std::string>{"WKS-WIN764BITB.shieldbase.local"});
        EXPECT_EQ(ScanComputer(computers[0]), whole);
    }
}

// Login logs collected as HOST/wtmp belong to their folders; one named alone to this computer.
// Files that are no logs, an empty one among them, are skipped and counted.
TEST(ComputerLogs, LoginLogsBelongToTheFolderTheyLieIn) {
    const ScratchDir dir("computer_logs_hosts");
    const std::vector<WtmpEntry> alpha = {BootEntry(kT0), ShutdownEntry(kT0 + 3600)};
    const std::vector<WtmpEntry> beta = {BootEntry(kT0 + 100), LoginEntry("ann", "tty1", kT0 + 200),
                                         ShutdownEntry(kT0 + 7200)};
    fs::create_directories(dir.Path("alpha"));
    fs::create_directories(dir.Path("beta/log"));
    WriteWtmp(dir.Path("alpha/wtmp"), alpha);
    WriteWtmp(dir.Path("beta/wtmp"), beta);
    WriteWtmp(dir.Path("beta/wtmp.1"), beta);  // a copy under the rotated name: counted once
    WriteBytes(dir.Path("beta/log/notes.txt"), {'n', 'o', ' ', 'l', 'o', 'g', '\n'});
    WriteBytes(dir.Path("alpha/empty"), {});

    const GatheredLogs gathered = GatherLogs({dir.path().string()});
    EXPECT_EQ(gathered.files.size(), 3u);
    EXPECT_EQ(gathered.skipped, 2u);
    const auto computers = GroupByComputer(gathered.files, "here");
    ASSERT_EQ(Names(computers), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(ScanComputer(computers[0]), ScanAlone(dir.Path("alpha/wtmp")));
    EXPECT_EQ(ScanComputer(computers[1]), ScanAlone(dir.Path("beta/wtmp")));

    EXPECT_EQ(Names(GroupByComputer({dir.Path("beta/wtmp")}, "here")),
              std::vector<std::string>{"here"});
}

}  // namespace
