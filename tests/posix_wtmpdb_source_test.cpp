#include "history/logs/login/posix_wtmpdb_source.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/login_log_scenarios.h"
#include "support/login_records.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

WtmpdbRow Typed(int64_t type, std::string user, uint32_t login) {
    WtmpdbRow row = UserRow(std::move(user), "pts/1", login);
    row.type = type;
    return row;
}

TEST(WtmpdbSource, GivesTheEventsOfEachRowNewestFirst) {
    WtmpdbRow microsApart = UserRow("late", "tty2", At(1, 9, 0));
    *microsApart.login += 1;  // the same second as "early", a microsecond after it
    WtmpdbRow textTime = UserRow("text", "tty1", At(1, 9, 0));
    WtmpdbRow noLogin = UserRow("nologin", "tty1", At(1, 9, 0));
    noLogin.login.reset();
    WtmpdbRow beyond = UserRow("beyond", "tty1", 0);
    beyond.login = (int64_t{1} << 32) * 1000000;  // 2106-02-07, past the 32-bit seconds
    WtmpdbRow negative = UserRow("negative", "tty1", 0);
    negative.login = -1;
    WtmpdbRow lastSecond = UserRow("last", "tty1", 0xFFFFFFFFu);
    *lastSecond.login += 999999;

    const struct {
        const char* name;
        std::vector<WtmpdbRow> rows;
        std::vector<Read> reads;
    } cases[] = {
        {"empty table", {}, {}},
        {"a boot still running", {BootRow(At(1, 8, 0))}, {{6005, At(1, 8, 0), "reboot"}}},
        {"a boot with its shutdown",
         {BootRow(At(1, 8, 0), At(1, 18, 0))},
         {{6006, At(1, 18, 0), "reboot"}, {6005, At(1, 8, 0), "reboot"}}},
        {"a boot ended at the second it began",
         {BootRow(At(1, 8, 0), At(1, 8, 0))},
         {{6006, At(1, 8, 0), "reboot"}, {6005, At(1, 8, 0), "reboot"}}},
        {"logins by their login time; their logouts count for nothing",
         {BootRow(At(1, 8, 0)), UserRow("bob", "pts/0", At(1, 10, 0), At(1, 11, 0)),
          UserRow("alice", "tty1", At(1, 9, 0), At(1, 17, 0))},
         {{7035, At(1, 10, 0), "bob"},
          {7035, At(1, 9, 0), "alice"},
          {6005, At(1, 8, 0), "reboot"}}},
        {"a login at the boot's second is newer",
         {BootRow(At(1, 8, 0)), UserRow("alice", "tty1", At(1, 8, 0))},
         {{7035, At(1, 8, 0), "alice"}, {6005, At(1, 8, 0), "reboot"}}},
        {"microseconds order one second",
         {microsApart, UserRow("early", "tty1", At(1, 9, 0))},
         {{7035, At(1, 9, 0), "late"}, {7035, At(1, 9, 0), "early"}}},
        {"other types skipped",
         {Typed(wtmpdb_type::kEmpty, "empty", At(1, 9, 0)),
          Typed(wtmpdb_type::kRunLevel, "runlevel", At(1, 9, 1)), Typed(4, "four", At(1, 9, 2)),
          Typed(-1, "minus", At(1, 9, 3))},
         {}},
        {"times that are none or out of range skipped",
         {noLogin, beyond, negative, lastSecond},
         {{7035, 0xFFFFFFFFu, "last"}}},
        {"no user name", {UserRow("", "tty1", At(1, 9, 0))}, {{7035, At(1, 9, 0), "N/A"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("wtmp.db");
        WriteWtmpdb(file.path(), c.rows);
        WtmpdbSource source(file.path());
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        const ReadResult result = ReadAll(source);
        EXPECT_EQ(result.records, c.reads);
        EXPECT_EQ(result.last, ReadStatus::End);
        EXPECT_EQ(EnglishText(source.Problems()), "");
    }
}

/// The shared scenarios' log as wtmpdb writes it: a boot's row ends at its shutdown.
struct WtmpdbLog {
    static constexpr const char* kKind = "wtmpdb";
    static void Write(const std::string& path, const std::vector<LoginLogEntry>& oldestFirst) {
        std::vector<WtmpdbRow> rows;
        std::optional<std::size_t> boot;
        for (const LoginLogEntry& e : oldestFirst) {
            switch (e.kind) {
                case LoginLogEntry::Boot:
                    boot = rows.size();
                    rows.push_back(BootRow(e.time));
                    break;
                case LoginLogEntry::Shutdown:
                    if (!boot)
                        throw std::invalid_argument("wtmpdb keeps no shutdown without a boot");
                    rows[*boot] =
                        BootRow(static_cast<uint32_t>(*rows[*boot].login / 1000000), e.time);
                    break;
                case LoginLogEntry::Login:
                    rows.push_back(UserRow(e.user, e.terminal, e.time));
                    rows.back().host = e.host;
                    break;
            }
        }
        WriteWtmpdb(path, rows);
    }
};

TEST(WtmpdbSource, RefusesWhatIsNoWtmpdbDatabase) {
    const struct {
        const char* name;
        const char* sql;  ///< nullptr: no file at all
        const char* reason;
    } cases[] = {
        {"missing file", nullptr, "cannot open"},
        {"no wtmp table", "CREATE TABLE other(x INTEGER)",
         "is an SQLite database without a wtmp table"},
        {"wtmp a view", "CREATE VIEW wtmp AS SELECT 1 AS ID", "its wtmp is no table"},
        {"columns missing", "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER)",
         "no such column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("other.db");
        if (c.sql != nullptr) WriteSqlite(file.path(), c.sql);
        WtmpdbSource source(file.path());
        EXPECT_FALSE(source.Open());
        EXPECT_NE(EnglishText(source.Problems()).find(c.reason), std::string::npos)
            << EnglishText(source.Problems());
        LogEvent record;
        EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);
    }
}

TEST(WtmpdbSource, LoginsWithoutBootsSayWhyNothingShows) {
    // What wtmpdb import makes of an old wtmp: its logins, none of its boots.
    ScratchFile file("imported.db");
    WriteWtmpdb(file.path(), {UserRow("alice", "tty1", At(1, 9, 0), At(1, 17, 0)),
                              UserRow("bob", "pts/0", At(2, 9, 0))});
    WtmpdbSource source(file.path());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.complete) << outcome.problem;
    EXPECT_EQ(EnglishText(outcome.remark), "holds logins but no start or shutdown records");
    // A boot among them is a session to show, and nothing is said.
    ScratchFile booted("booted.db");
    WriteWtmpdb(booted.path(), {UserRow("alice", "tty1", At(1, 9, 0)), BootRow(At(2, 8, 0))});
    WtmpdbSource withBoot(booted.path());
    const ScanOutcome shown = ScanEventLog(withBoot, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(shown.remark.empty()) << shown.remark;
}

TEST(WtmpdbSource, FailsBeforeOpen) {
    WtmpdbSource source("/nonexistent/wtmp.db");
    LogEvent record;
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);
    EXPECT_EQ(EnglishText(source.Problems()), "not opened");
}

TEST(WtmpdbSource, IsPickedByContentNotByName) {
    ScratchFile wtmpdb("login.log");
    WriteWtmpdb(wtmpdb.path(), {BootRow(At(1, 8, 0))});
    ReadProblem problem;
    const auto source = OpenLogFile(wtmpdb.path(), problem);
    ASSERT_NE(source, nullptr) << problem;
    EXPECT_STREQ(source->Kind(), "wtmpdb");

    ScratchFile other("other.wtmp");
    WriteSqlite(other.path(), "CREATE TABLE lastlog2(Name TEXT PRIMARY KEY)");
    EXPECT_EQ(OpenLogFile(other.path(), problem), nullptr);
    EXPECT_NE(EnglishText(problem).find("without a wtmp table"), std::string::npos) << problem;
}

TEST(WtmpdbSource, ReadsADatabaseOpenForWritingElsewhere) {
    ScratchFile file("busy.db");
    WriteWtmpdb(file.path(), {BootRow(At(1, 8, 0)), UserRow("alice", "tty1", At(1, 9, 0))});
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(writer, "BEGIN; INSERT INTO wtmp(Type, User, Login) VALUES (3, 'bob', 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Uncommitted rows are not seen, and the reader leaves the writer free to commit.
    WtmpdbSource source(file.path());
    ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
    EXPECT_EQ(ReadAll(source).records.size(), 2u);
    EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
}

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(WtmpdbSource, LoginLogScenarios, WtmpdbLog);
