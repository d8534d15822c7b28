// vantor-report on the login logs of today's Linux: a wtmpdb database and a journal folder,
// each made by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "report_run.h"
#include "support/evt_writer.h"
#include "support/posix_journal_writer.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/scratch_dir.h"
#include "support/scratch_file.h"

namespace {

// Runs Report on login databases and journal folders written into a scratch directory, and checks
// the exit status, the error text and the session lines printed. Times are built by At from this
// midnight and the reports run with offset 0, so the expected text can be read straight off the
// day and hour. ExpectSession finds a session by its boot time and then compares the fields next
// to it. Status 0 stands for a whole read, 3 for one that stopped or left rows out, 1 for a
// refused log and 2 for arguments that do not go together.
constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

// Days count from 0 at kDay0, so At(1, 8) is 2024-03-09 08:00:00 and At(2, 8) is 2024-03-10
// 08:00:00.
uint32_t At(int day, int hour) { return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600); }

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// The line of text that holds part; empty when none does. The checks look at a session's
/// line, not at its columns' order.
std::string LineWith(const std::string& text, const std::string& part) {
    // The first match decides, so part has to be text that no earlier line holds.
    const std::size_t at = text.find(part);
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', at);
    const std::size_t begin = start == std::string::npos ? 0 : start + 1;
    // On a last line without a newline, find gives npos and substr stops at the end of the text.
    return text.substr(begin, text.find('\n', at) - begin);
}

/// The session booted at boot: its shutdown time ("" while it runs) and user.
void ExpectSession(const std::string& csv, const std::string& boot, const std::string& shutdown,
                   const std::string& user) {
    const std::string line = LineWith(csv, boot);
    // A failed ASSERT leaves this helper only; the calling test goes on with its next check.
    ASSERT_FALSE(line.empty()) << csv;
    // The boot and shutdown fields are neighbours, so a running session booted on the 10th must
    // hold "2024-03-10 08:00:00,,".
    EXPECT_TRUE(Has(line, boot + "," + shutdown + ",")) << line;
    // An empty user skips the check; it does not demand an empty user field.
    if (!user.empty()) {
        EXPECT_TRUE(Has(line, "," + user + ",")) << line;
    }
}

TEST(ReportLinuxLogs, ReadsAWtmpdbDatabaseAsTheSessionsItHolds) {
    const ScratchDir dir("report");
    const std::string db = dir.Path("wtmp.db");
    // The second boot has no logout time, which is what makes its session a running one with an
    // empty shutdown.
    WriteWtmpdb(db, {BootRow(At(1, 8), At(1, 18)), UserRow("alice", "tty1", At(1, 9), At(1, 17)),
                     BootRow(At(2, 8)), UserRow("bob", "pts/0", At(2, 9))});
    const ReportRun run = Report({"--format=csv", "--offset=0", db});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectSession(run.out, "2024-03-10 08:00:00", "", "bob");
    ExpectSession(run.out, "2024-03-09 08:00:00", "2024-03-09 18:00:00", "alice");
}

TEST(ReportLinuxLogs, ADamagedWtmpdbDatabaseStopsWithThreeAndItsReason) {
    const ScratchDir dir("report");
    const std::string db = dir.Path("wtmp.db");
    std::vector<WtmpdbRow> rows;
    // Two thousand rows spread the table over many pages, so cutting the file in half takes rows
    // away but keeps the SQLite header at its start.
    for (int day = 0; day < 2000; ++day) rows.push_back(BootRow(At(day, 8), At(day, 18)));
    WriteWtmpdb(db, rows);
    std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
    const ReportRun run = Report({"--format=csv", "--offset=0", db});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run.err, "reading stopped: the database is damaged")) << run.err;
    // Which rows survive the cut depends on the page layout, so no particular session is asked
    // for.
    EXPECT_TRUE(Has(run.out, ",")) << run.out;
}

TEST(ReportLinuxLogs, AWtmpdbDatabaseItCannotWhollyReadEndsWithItsStatusAndReason) {
    const ScratchDir dir("report");
    const std::string db = dir.Path("wtmp.db");
    // wtmpdb's columns without STRICT, so that SQLite stores what wtmpdb never writes.
    const std::string table =
        "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Login INTEGER, "
        "Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT);"
        "INSERT INTO wtmp(Type, User, Login, Logout) VALUES "
        "(1, 'reboot', 1709884800000000, 1709920800000000);";
    // The first case adds three unusable logins to one sound boot: a NULL time, 2^62, and a word,
    // which SQLite keeps as text in an INTEGER column that is not STRICT. The reason must count
    // all 3. The sound boot's 1709884800000000 is in microseconds, 2024-03-08 08:00:00.
    const struct {
        const char* name;
        std::string sql;
        bool locked;
        int status;
        std::string reason;
        // Whether the sound boot's session must still be printed beside the reason.
        bool sessions;
    } cases[] = {
        {"rows it cannot use",
         table + "INSERT INTO wtmp(Type, User, Login) VALUES (3, 'anna', NULL), "
                 "(3, 'bob', 4611686018427387904), (3, 'eve', 'yesterday')",
         false, 3,
         "wtmp.db: reading stopped: 3 rows of boots or logins were left out: they hold what "
         "wtmpdb never writes",
         true},
        {"a generated column",
         "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Logout INTEGER, "
         "Login INTEGER AS (Logout - 3600), TTY TEXT, RemoteHost TEXT)",
         false, 1, "wtmp.db: is no wtmpdb login database: its wtmp column Login is generated",
         false},
        {"locked by another program", table, true, 1,
         "wtmp.db: is locked by another program, still after a short wait\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSqlite(db, c.sql);
        // Taken only after the database is written, and released at the end of each round, before
        // the next case writes the same path.
        std::optional<HeldSqliteLock> lock;
        if (c.locked) lock.emplace(db);
        const ReportRun run = Report({"--format=csv", "--offset=0", db});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(Has(run.err, c.reason)) << run.err;
        // The first newline is also the last character, so the message is exactly one line. An
        // empty message would pass here, as npos equals 0 - 1, but the reason check above fails on
        // it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        if (c.sessions) ExpectSession(run.out, "2024-03-08 08:00:00", "2024-03-08 18:00:00", "");
    }
}

TEST(ReportLinuxLogs, ReadsAJournalFolder) {
    const ScratchDir dir("report");
    const std::string boot1 = "0123456789abcdef0123456789abcdef";
    const std::string boot2 = "fedcba9876543210fedcba9876543210";
    // The boot IDs separate the two sessions: the first ends with its logind shutdown, the second
    // has no shutdown entry and so counts as running.
    WriteJournal(dir.Path("journal"),
                 {PlainEntry(boot1, At(1, 8), "boot"), LogindSessionStart(boot1, At(1, 9), "alice"),
                  LogindShutdown(boot1, At(1, 18)), PlainEntry(boot2, At(2, 8), "boot")});
    const ReportRun csv =
        Report({"--format=csv", "--offset=0", "--journal-dir", dir.Path("journal")});
    EXPECT_EQ(csv.status, 0) << csv.err;
    ExpectSession(csv.out, "2024-03-10 08:00:00", "", "");
    ExpectSession(csv.out, "2024-03-09 08:00:00", "2024-03-09 18:00:00", "alice");

    const ReportRun json = Report({"--format", FormatName(ReportKind::Json), "--offset=0",
                                   "--journal-dir", dir.Path("journal")});
    // Stops here on failure, because parse throws on output that is not JSON.
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["source"]["kind"], "journal") << json.out;
}

// A journal's sessions, and its summary, name the computer of its newest entry's _HOSTNAME.
TEST(ReportLinuxLogs, AJournalNamesItsHost) {
    const ScratchDir dir("report");
    const std::string boot = "0123456789abcdef0123456789abcdef";
    // Both entries share one boot and so make one session, whose jsonl output is a single object.
    // With two sessions, parse would throw on the second line.
    WriteJournal(dir.Path("journal"),
                 {With(PlainEntry(boot, At(1, 8), "boot"), "_HOSTNAME", "old"),
                  With(PlainEntry(boot, At(1, 9), "up"), "_HOSTNAME", "lab-01")});
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--summary"}}) {
        std::vector<std::string> args = {"-f", "jsonl", "--offset=0", "--journal-dir",
                                         dir.Path("journal")};
        args.insert(args.end(), more.begin(), more.end());
        const ReportRun run = Report(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["computer"], "lab-01") << run.out;
    }
}

TEST(ReportLinuxLogs, SplitsALoginLogByTheSleepsOfAJournalFolder) {
    const ScratchDir dir("report");
    const std::string boot = "0123456789abcdef0123456789abcdef";
    // The sleep from 12:00 to 13:00 cuts the database's one session of 08:00 to 18:00 in two:
    // 08:00 to 12:00 and 13:00 to 18:00. Alice's login at 09:00 has no logout, so she is expected
    // in both parts.
    WriteJournal(dir.Path("journal"),
                 {PlainEntry(boot, At(1, 8), "boot"), SleepStart(boot, At(1, 12), "suspend"),
                  SleepReturn(boot, At(1, 13), "suspend"), LogindShutdown(boot, At(1, 18))});
    const std::string db = dir.Path("wtmp.db");
    WriteWtmpdb(db, {BootRow(At(1, 8), At(1, 18)), UserRow("alice", "tty1", At(1, 9))});
    const ReportRun run =
        Report({"--format=csv", "--offset=0", db, "--journal-dir", dir.Path("journal")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectSession(run.out, "2024-03-09 13:00:00", "2024-03-09 18:00:00", "alice");
    ExpectSession(run.out, "2024-03-09 08:00:00", "2024-03-09 12:00:00", "alice");

    // A saved Windows log has no sleeps of a journal to take.
    const std::string evt = dir.Path("SysEvent.evt");
    const std::vector<EventRecordEntry> records = {{evt_id::kBoot, At(1, 8), {}, 0}};
    WriteBytes(evt, BuildEvt(records).bytes);
    const ReportRun other = Report({"--offset=0", evt, "--journal-dir", dir.Path("journal")});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(Has(other.err, "only a login log")) << other.err;
}

// Taking this computer's journal excludes both a log file and a journal folder. Status 2 marks a
// usage error; neither wtmp.db nor j is created here, and a log that was tried and refused would
// give 1.
TEST(ReportLinuxLogs, TakesThisComputersJournalAlone) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--journal", "wtmp.db"},
          std::vector<std::string>{"--journal", "--journal-dir", "j"}}) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(Report(args).status, 2);
    }
}

}  // namespace
