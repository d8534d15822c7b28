/*
 * Checks the reader that turns wtmpdb's SQLite table of logins into a stream of events, newest
 * first. A test writes a scratch database, through WriteWtmpdb for sound rows or as raw SQL for
 * odd ones, opens a WtmpdbSource on it, and calls ReadOlder until it returns something other than
 * a record; Problems() then tells why a read failed. One row can give two events, its login and
 * its logout, so the reader has to merge them by time, and the tests repeat this with very small
 * pages. Others cover rows it cannot use, a limit on work, damage, refused schemas and a second
 * connection writing meanwhile.
 */
#include "history/logs/login/posix_wtmpdb_source.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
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
#include "support/posix_wtmpdb_login_log.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

// Starts from an ordinary login row and changes its type alone, so the type is what makes the
// reader skip it.
WtmpdbRow Typed(int64_t type, std::string user, uint32_t login) {
    WtmpdbRow row = UserRow(std::move(user), "pts/1", login);
    row.type = type;
    return row;
}

// Covers the order of events and the ties. At equal times a logout comes out before its login and
// a login before its boot, since the newer event is given first.
TEST(WtmpdbSource, GivesTheEventsOfEachRowNewestFirst) {
    // Listed before "early" in its case yet one microsecond later. Both events show the same
    // second, so their order proves that the microseconds are compared.
    WtmpdbRow microsApart = UserRow("late", "tty2", At(1, 9, 0));
    *microsApart.login += 1;  // the same second as "early", a microsecond after it
    // With the 999999 microseconds added, the login is 4294967295999999, one below the
    // 4294967296000000 that a later test expects to be left out.
    WtmpdbRow lastSecond = UserRow("last", "tty1", 0xFFFFFFFFu);
    *lastSecond.login += 999999;

    // The expected numbers are event ids: 6005 for a boot, 6006 for its shutdown, 7035 for a login
    // and 8 for a logout. Logouts come with the user "N/A", as does a login with an empty name.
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
        {"logins by their login time, their logouts by theirs",
         {BootRow(At(1, 8, 0)), UserRow("bob", "pts/0", At(1, 10, 0), At(1, 11, 0)),
          UserRow("alice", "tty1", At(1, 9, 0), At(1, 17, 0))},
         {{8, At(1, 17, 0), "N/A"},
          {8, At(1, 11, 0), "N/A"},
          {7035, At(1, 10, 0), "bob"},
          {7035, At(1, 9, 0), "alice"},
          {6005, At(1, 8, 0), "reboot"}}},
        {"a logout at its login's second is newer",
         {UserRow("alice", "tty1", At(1, 9, 0), At(1, 9, 0))},
         {{8, At(1, 9, 0), "N/A"}, {7035, At(1, 9, 0), "alice"}}},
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
        {"the last microsecond an event keeps", {lastSecond}, {{7035, 0xFFFFFFFFu, "last"}}},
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
        // Rows of other types are passed over without a complaint: the read ends normally and
        // there is no problem to tell.
        EXPECT_EQ(result.last, ReadStatus::End);
        EXPECT_EQ(EnglishText(source.Problems()), "");
    }
}

/// Every event of a source with its terminal, which tells apart the rows of one second.
std::vector<std::string> EventsWithPlaces(EventSource& source, ReadStatus& last) {
    std::vector<std::string> events;
    LogEvent event;
    // The status is stored on every step, so after the loop the caller can tell the end of the log
    // from a failure.
    while ((last = source.ReadOlder(event)) == ReadStatus::Record) {
        // Makes a line such as "7035 1709974800 anna tty2": event id, seconds, user and terminal.
        events.push_back(std::to_string(event.eventId) + " " + std::to_string(event.time) + " " +
                         event.user + " " + event.place.terminal);
    }
    return events;
}

// The same rows must give the same events in the same order whatever the page size. The risky
// places are page borders that fall inside one second, or between the login and the logout of one
// row.
TEST(WtmpdbSource, ReadsInPagesWhatOnePageReads) {
    const uint32_t second = At(1, 9, 0);
    std::vector<WtmpdbRow> oneSecond;  // logins and logouts of one second, some of one microsecond
    // The offsets (i * 3) % 4 run 0, 3, 2, 1, 0, 3, 2, so rows 0 and 4 share a microsecond, as do
    // 1 and 5, and 2 and 6. Rows with an odd i also get a logout in that second.
    for (int i = 0; i < 7; ++i) {
        WtmpdbRow row = UserRow("u" + std::to_string(i), "pts/" + std::to_string(i), second,
                                i % 2 ? std::optional<uint32_t>(second) : std::nullopt);
        *row.login += (i * 3) % 4;
        oneSecond.push_back(row);
    }
    oneSecond.push_back(BootRow(second, second));
    std::vector<WtmpdbRow> interleaved;  // each session ends after the next begins, days apart
    for (uint32_t day = 0; day < 6; ++day) {
        interleaved.push_back(BootRow(At(1, 8, 0) + day * 86400, At(1, 8, 0) + day * 86400 + 7200));
        // The session opened on one day ends two days later at 9:00, so a row's two events lie
        // several events apart and end up on different small pages.
        interleaved.push_back(UserRow("d" + std::to_string(day), "tty" + std::to_string(day),
                                      At(1, 9, 0) + day * 86400, At(1, 9, 0) + (day + 2) * 86400));
    }
    std::vector<WtmpdbRow> crowdedDay = interleaved;  // spans apart and one of more than a page
    // Logins alternate between 10:00:00 and 10:00:01 and the logouts all fall on 10:00:01. That
    // second thus holds two logins and five logouts, seven events, more than the largest small
    // page of five.
    for (uint32_t i = 0; i < 5; ++i) {
        crowdedDay.push_back(
            UserRow("c", "pts/" + std::to_string(i), At(3, 10, 0) + i % 2, At(3, 10, 0) + 1));
    }

    const struct {
        const char* name;
        std::vector<WtmpdbRow> rows;
    } cases[] = {
        {"rows of one second", oneSecond},
        {"logins and logouts interleaved", interleaved},
        {"a crowded day among others", crowdedDay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("pages.db");
        WriteWtmpdb(file.path(), c.rows);
        // Read with the default page size, as the reference for the small pages below.
        WtmpdbSource whole(file.path());
        ASSERT_TRUE(whole.Open());
        ReadStatus last;
        const std::vector<std::string> expected = EventsWithPlaces(whole, last);
        ASSERT_EQ(last, ReadStatus::End);
        // Guards the test itself: with more than eight events, even pages of five cannot hold
        // everything at once. The interleaved rows, for example, give 24: a boot, a shutdown, a
        // login and a logout on each of six days.
        ASSERT_GT(expected.size(), 8u);
        for (const std::size_t pageEvents : {1, 2, 3, 5}) {
            SCOPED_TRACE(pageEvents);
            // The empty braces keep the default limits, so the page size is the only difference
            // from the reference.
            WtmpdbSource paged(file.path(), {}, pageEvents);
            ASSERT_TRUE(paged.Open());
            // Compared with terminals included, since id, second and user can be equal for several
            // rows, as with the crowded day's logins of "c".
            EXPECT_EQ(EventsWithPlaces(paged, last), expected);
            EXPECT_EQ(last, ReadStatus::End);
            EXPECT_EQ(EnglishText(paged.Problems()), "");
        }
    }
}

TEST(WtmpdbSource, LetsTheWriterWriteBetweenPagesAndShowsNoRowAddedSince) {
    ScratchFile file("written.db");
    std::vector<WtmpdbRow> rows;
    for (uint32_t day = 0; day < 4; ++day) {
        // Into a new table these rows go with the ids 1 to 4, so tty3 is row 4 and the newest. The
        // UPDATE statements below rely on that numbering.
        rows.push_back(UserRow("anna", "tty" + std::to_string(day), At(1, 9, 0) + day * 86400));
    }
    WriteWtmpdb(file.path(), rows);
    // With one event to a page, the later rows are still unread when the writer changes the table.
    WtmpdbSource source(file.path(), {}, 1);
    ASSERT_TRUE(source.Open());
    LogEvent event;
    ASSERT_EQ(source.ReadOlder(event), ReadStatus::Record);
    EXPECT_EQ(event.place.terminal, "tty3");

    // wtmpdb's writer between two pages: a login added (with a time among those left, as a
    // clock set back gives), the newest session's logout set, and an older one's too; no wait,
    // no failure, the added row not read, and only the older logout is of what is left.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &writer), SQLITE_OK);
    // One hour after the login of row 2. That is older than what has been given so far, so this
    // logout still has to appear.
    const std::string micros = std::to_string(uint64_t{At(1, 9, 0) + 86400 + 3600} * 1000000);
    // One minute after the oldest login, which puts bob among the events still to come. His time
    // would let him in; he must stay out because his row was added after the reading began.
    const std::string early = std::to_string(uint64_t{At(1, 9, 0) + 60} * 1000000);
    // The writer sets no busy timeout, so SQLite would return SQLITE_BUSY at once if the reader
    // still held a lock that blocks writing.
    EXPECT_EQ(sqlite3_exec(writer,
                           ("INSERT INTO wtmp(Type, User, Login, TTY) VALUES (3, 'bob', " + early +
                            ", 'pts/9'); UPDATE wtmp SET Logout = "
                            "4000000000000000 WHERE ID = 4; UPDATE wtmp SET Logout = " +
                            micros + " WHERE ID = 2")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_close(writer);

    ReadStatus last;
    const std::string logout = "8 " + std::to_string(At(1, 9, 0) + 86400 + 3600) + " N/A tty1";
    // The logout set on row 4 is missing here: its time is newer than the event already given, and
    // the reader goes only towards older ones. The logout of row 2 stands between the logins of
    // rows 3 and 2.
    EXPECT_EQ(EventsWithPlaces(source, last),
              (std::vector<std::string>{
                  "7035 " + std::to_string(At(1, 9, 0) + 2 * 86400) + " anna tty2", logout,
                  "7035 " + std::to_string(At(1, 9, 0) + 86400) + " anna tty1",
                  "7035 " + std::to_string(At(1, 9, 0)) + " anna tty0"}));
    EXPECT_EQ(last, ReadStatus::End);
    EXPECT_EQ(EnglishText(source.Problems()), "");
}

// wtmpdb's table without STRICT, which is all that lets SQLite store values of other types.
constexpr char kLooseTable[] =
    "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Login INTEGER, "
    "Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT);"
    "INSERT INTO wtmp(Type, User, Login) VALUES (1, 'reboot', 1700000000000000);";

// A row that cannot be used must not hide the sound ones. The reader gives what it can, ends with
// Failed instead of End, and tells how many rows it left out.
TEST(WtmpdbSource, LeavesOutAndTellsEachRowItCannotUse) {
    // The boot that kLooseTable inserts: 1700000000000000 microseconds, given as 1700000000
    // seconds.
    const std::vector<Read> kept = {{6005, 1700000000, "reboot"}};
    const struct {
        const char* name;
        std::string rows;  ///< inserted after one sound boot
        // Counts rows, not events: a boot whose shutdown is unusable loses both its events and
        // counts once. Zero means that the read must end without a failure.
        uint64_t leftOut;
    } cases[] = {
        {"a login of text", "(3, 'text', 'yesterday', NULL, 'tty1')", 1},
        {"a login of a real number", "(3, 'real', 1700000100000000.5, NULL, 'tty1')", 1},
        {"no login", "(3, 'nologin', NULL, NULL, 'tty1'), (1, 'reboot', NULL, NULL, '~')", 2},
        {"a login of 2^62 microseconds", "(3, 'huge', 4611686018427387904, NULL, 'tty1')", 1},
        {"a login before 1970", "(3, 'early', -1, NULL, 'tty1')", 1},
        {"a login past the 32-bit seconds", "(3, 'late', 4294967296000000, NULL, 'tty1')", 1},
        {"a boot's shutdown of text, which drops its boot too",
         "(1, 'reboot', 1700000100000000, 'later', '~')", 1},
        {"a boot's shutdown past the 32-bit seconds",
         "(1, 'reboot', 1700000100000000, 4294967296000000, '~')", 1},
        {"a type written as text, which SQLite keeps as a number",
         "('3', 'text', 1700000100000000, NULL, 'tty1')", 0},
        {"a type of words", "('login', 'word', 1700000100000000, NULL, 'tty1')", 1},
        {"no type", "(NULL, 'none', 1700000100000000, NULL, 'tty1')", 1},
        {"no user", "(3, NULL, 1700000100000000, NULL, 'tty1')", 1},
        {"a user of bytes", "(3, x'00', 1700000100000000, NULL, 'tty1')", 1},
        {"a terminal of bytes", "(3, 'anna', 1700000100000000, NULL, x'00')", 1},
        {"rows of other types are not looked into", "(2, NULL, NULL, 'x', x'00')", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("loose.db");
        WriteSqlite(file.path(), std::string(kLooseTable) +
                                     "INSERT INTO wtmp(Type, User, Login, Logout, TTY) VALUES " +
                                     c.rows);
        WtmpdbSource source(file.path());
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        const ReadResult result = ReadAll(source);
        // Only the ending is compared here, as the records differ between these cases: the type
        // written as '3' is read as a login and adds an event, while the row of type 2 adds none.
        if (c.leftOut == 0) {
            EXPECT_EQ(result.last, ReadStatus::End) << EnglishText(source.Problems());
            continue;
        }
        EXPECT_EQ(result.records, kept);
        EXPECT_EQ(result.last, ReadStatus::Failed);
        // The rows left out are gathered into a single problem with their total, not told one by
        // one.
        const ReadProblems told = {{ProblemCode::WtmpdbRowsUnusable, {c.leftOut}, {}, file.path()}};
        EXPECT_EQ(source.Problems(), told);
        EXPECT_TRUE(ReadsAsChinese(source.Problems()));
    }
}

TEST(WtmpdbSource, StopsSQLitePastItsWorkAndKeepsTheRowsRead) {
    ScratchFile file("long.db");
    std::vector<WtmpdbRow> rows;
    for (uint32_t day = 0; day < 2000; ++day) rows.push_back(BootRow(At(1, 8, 0) + day * 86400));
    WriteWtmpdb(file.path(), rows);
    // Enough for the checks of the schema and some of the rows, not for all of them.
    WtmpdbSource source(file.path(), {0, 10'000});
    ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
    const ReadResult result = ReadAll(source);
    // Together the two bounds show that the work limit struck midway: some boots had been given
    // and were kept, but not all 2000.
    EXPECT_GT(result.records.size(), 0u);
    EXPECT_LT(result.records.size(), rows.size());
    EXPECT_EQ(result.last, ReadStatus::Failed);
    ASSERT_EQ(source.Problems().size(), 1u);
    EXPECT_EQ(source.Problems()[0].code, ProblemCode::WtmpdbTooMuchWork);
    // The problem carries the number of events given before the stop, then the limit that was
    // reached.
    EXPECT_EQ(source.Problems()[0].numbers, (std::vector<uint64_t>{result.records.size(), 10'000}))
        << EnglishText(source.Problems());
    EXPECT_TRUE(ReadsAsChinese(source.Problems()));

    // The same file read with the default limits gives every boot, so the stop above came from the
    // small limit and not from the data.
    WtmpdbSource bounded(file.path());
    ASSERT_TRUE(bounded.Open());
    EXPECT_EQ(ReadAll(bounded).records.size(), rows.size()) << EnglishText(bounded.Problems());
}

TEST(WtmpdbSource, GivesInPagesTheRowsBeforeDamageAndCountsThem) {
    ScratchFile file("damaged.db");
    std::vector<WtmpdbRow> rows;
    for (uint32_t day = 0; day < 2000; ++day) {
        // Both ends of each boot are set, so an undamaged file would give 4000 events.
        rows.push_back(BootRow(At(1, 8, 0) + day * 86400, At(1, 18, 0) + day * 86400));
    }
    WriteWtmpdb(file.path(), rows);
    {
        // A page of rows in the middle of the file garbage, as a disk can leave it.
        std::fstream bytes(file.path(), std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekg(0, std::ios::end);
        // The file is counted in units of 4096 bytes, SQLite's default page size.
        const auto pages = static_cast<std::streamoff>(bytes.tellg()) / 4096;
        // The whole-number division comes first, so the offset falls on a page border: with 21
        // pages it is 10 * 4096 = 40960.
        bytes.seekp(pages / 2 * 4096);
        // Overwrites exactly one page. The block ends here, which closes the stream and writes the
        // bytes out before a source opens the file.
        bytes << std::string(4096, '\x5a');
    }
    // Seven events to a page make the reader pass many pages before it meets the damage; the
    // default size tests the same with larger ones.
    for (const std::size_t pageEvents : {std::size_t{7}, WtmpdbSource::kPageEvents}) {
        SCOPED_TRACE(pageEvents);
        WtmpdbSource source(file.path(), {}, pageEvents);
        // The schema sits at the start of the file, away from the damaged middle, so opening still
        // works.
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        const ReadResult result = ReadAll(source);
        EXPECT_GT(result.records.size(), 100u);
        EXPECT_LT(result.records.size(), 2 * rows.size());
        EXPECT_EQ(result.last, ReadStatus::Failed);
        ASSERT_EQ(source.Problems().size(), 1u) << EnglishText(source.Problems());
        EXPECT_EQ(source.Problems()[0].code, ProblemCode::WtmpdbDamaged);
        // The count must cover the events of all pages given so far, not just those of the page
        // that failed.
        EXPECT_EQ(source.Problems()[0].numbers.at(0), result.records.size());
    }
}

// The schema is checked in Open(), before any row is read, and each kind of mismatch has its own
// reason. Even a column the reader has no use for, such as Service, may not be generated.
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
         "its wtmp table lacks wtmpdb's column User"},
        {"wtmp a virtual table",
         "CREATE VIRTUAL TABLE wtmp USING fts5(ID, Type, User, Login, Logout, TTY, RemoteHost)",
         "its wtmp is a virtual table"},
        {"a column declared otherwise",
         "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Login TEXT, "
         "Logout INTEGER, TTY TEXT, RemoteHost TEXT)",
         "its wtmp column Login is not of the type wtmpdb gives it"},
        {"a column read generated",
         "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Logout INTEGER, "
         "Login INTEGER GENERATED ALWAYS AS (Logout - 1), TTY TEXT, RemoteHost TEXT)",
         "its wtmp column Login is generated"},
        {"a column not read, generated and stored",
         "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Login INTEGER, "
         "Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT AS (User) STORED)",
         "its wtmp column Service is generated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("other.db");
        // For the missing file nothing is written, so the source gets a path with no file behind
        // it.
        if (c.sql != nullptr) WriteSqlite(file.path(), c.sql);
        WtmpdbSource source(file.path());
        EXPECT_FALSE(source.Open());
        EXPECT_NE(EnglishText(source.Problems()).find(c.reason), std::string::npos)
            << EnglishText(source.Problems());
        EXPECT_TRUE(ReadsAsChinese(source.Problems()));
        LogEvent record;
        // After a refused Open() reading fails as well, so a caller that overlooks the result does
        // not mistake the log for an empty one.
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
    // The source is handed over unopened; the scan opens it itself.
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    // Finding no session is not an error: the log was read to its end, and the explanation goes to
    // the remark.
    EXPECT_TRUE(outcome.complete) << outcome.problem;
    EXPECT_EQ(EnglishText(outcome.remark), "holds logins but no start or shutdown records");
    // A boot among them is a session to show, and nothing is said.
    ScratchFile booted("booted.db");
    // The boot comes a day after alice's login, and its mere presence is enough to silence the
    // remark.
    WriteWtmpdb(booted.path(), {UserRow("alice", "tty1", At(1, 9, 0)), BootRow(At(2, 8, 0))});
    WtmpdbSource withBoot(booted.path());
    const ScanOutcome shown = ScanEventLog(withBoot, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(shown.remark.empty()) << shown.remark;
}

TEST(WtmpdbSource, FailsBeforeOpen) {
    WtmpdbSource source("/nonexistent/wtmp.db");
    LogEvent record;
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);
    // The message names the missing call to Open(), although the path does not exist either.
    EXPECT_EQ(EnglishText(source.Problems()), "not opened");
}

// The names mislead on purpose: a real wtmpdb database is called login.log, and another SQLite
// database bears the ending .wtmp.
TEST(WtmpdbSource, IsPickedByContentNotByName) {
    ScratchFile wtmpdb("login.log");
    WriteWtmpdb(wtmpdb.path(), {BootRow(At(1, 8, 0))});
    ReadProblem problem;
    const auto source = OpenLogFile(wtmpdb.path(), problem);
    ASSERT_NE(source, nullptr) << problem;
    EXPECT_STREQ(source->Kind(), "wtmpdb");

    ScratchFile other("other.wtmp");
    WriteSqlite(other.path(), "CREATE TABLE lastlog2(Name TEXT PRIMARY KEY)");
    // The refusal speaks of the missing wtmp table, so the file was recognised as SQLite by its
    // content and not parsed as a wtmp because of its name.
    EXPECT_EQ(OpenLogFile(other.path(), problem), nullptr);
    EXPECT_NE(EnglishText(problem).find("without a wtmp table"), std::string::npos) << problem;
}

TEST(WtmpdbSource, ReadsADatabaseOpenForWritingElsewhere) {
    ScratchFile file("busy.db");
    WriteWtmpdb(file.path(), {BootRow(At(1, 8, 0)), UserRow("alice", "tty1", At(1, 9, 0))});
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &writer), SQLITE_OK);
    // BEGIN with an INSERT leaves a write transaction open while the source reads. SQLite lets
    // other connections read the committed state meanwhile.
    ASSERT_EQ(
        sqlite3_exec(writer, "BEGIN; INSERT INTO wtmp(Type, User, Login) VALUES (3, 'bob', 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Uncommitted rows are not seen, and the reader leaves the writer free to commit.
    WtmpdbSource source(file.path());
    ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
    // The boot and alice's login; bob's uncommitted row would make a third.
    EXPECT_EQ(ReadAll(source).records.size(), 2u);
    // The source is still in scope here. In SQLite's rollback-journal mode a commit fails while
    // another connection holds a read lock, so the reader must have let go of its lock once it was
    // done.
    EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
}

}  // namespace

// Runs the typed LoginLogScenarios suite for this format too, with WtmpdbLog as the type that
// stands for wtmpdb.
INSTANTIATE_TYPED_TEST_SUITE_P(WtmpdbSource, LoginLogScenarios, WtmpdbLog);
