/*
 * Writes login logs and systemd journals beneath a temporary root folder, then checks which of
 * them is picked and what session history comes out. The scanning tests follow one path: files are
 * written, ChooseLoginLog looks at what is present, MakeLoginLog builds a source from that choice,
 * and ScanEventLog fills a list of sessions, newest first. The files have to be in place before
 * the choice is made, since the choice depends on them. Where a journal lies beside wtmp or
 * wtmpdb, its sleeps cut a boot into several sessions, and the later tests check which users are
 * carried over such a cut.
 */
#include "history/logs/login/posix_login_log_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/log_file.h"
#include "history/logs/login/journal_log.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/login_log_entry.h"
#include "support/posix_journal_writer.h"
#include "support/posix_wtmpdb_login_log.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_dir.h"
#include "support/signed_in_totals.h"
#include "support/wtmp_login_log.h"
#include "support/wtmp_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

// Days count from zero, so At(1, 8) is 1709856000 + 86400 + 28800 = 1709971200, which is 08:00 UTC
// on 9 March.
uint32_t At(int day, int hour) { return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600); }
// Gives the expected history time for the same day and hour. The scans run with
// LocalTimeRule::Fixed(0), so an event written at At(1, 8) is expected back as T(1, 8).
TDateTime T(int day, int hour) { return EventTime(At(day, hour), 0); }

/// A folder standing for a computer's root.
class FakeRoot {
  public:
    // The parent folders of wtmp and wtmp.db exist from the start, so the writers can create their
    // files there. run/log is not made here; a case with a volatile journal creates that whole
    // path itself.
    FakeRoot() : dir_("root") {
        fs::create_directories(dir_.path() / "var/log");
        fs::create_directories(dir_.path() / "var/lib/wtmpdb");
    }
    std::string Path(const char* relative) const { return dir_.Path(relative); }
    std::string root() const { return dir_.path().string(); }

  private:
    // The tests declare their FakeRoot before the log sources, so this folder object is destroyed
    // after the sources that read beneath it.
    ScratchDir dir_;
};

// Pins the order of preference: wtmpdb, then wtmp, then the persistent journal, then the volatile
// one. A journal that loses to a login log is still kept in the choice, as the place to take
// sleeps from; a journal that wins stands in files and leaves the journal field empty.
TEST(LoginLogChoice, TakesTheBestLogPresent) {
    using Kind = LoginLogChoice::Kind;
    const struct {
        const char* name;
        std::vector<const char*> present;  ///< files, or folders where they end in "journal"
        Kind kind;
        // Relative to the root and in reading order: the current wtmp stands before wtmp.1,
        // because history is read from the newest event back.
        std::vector<const char*> files;
        const char* journal;  ///< whose sleeps split the login log; empty for none
    } cases[] = {
        {"wtmpdb before all, split by the journal",
         {"var/lib/wtmpdb/wtmp.db", "var/log/wtmp", "var/log/wtmp.1", "var/log/journal"},
         Kind::Wtmpdb,
         {"var/lib/wtmpdb/wtmp.db"},
         "var/log/journal"},
        {"wtmp then its rotated month, before the journal, split by it",
         {"var/log/wtmp", "var/log/wtmp.1", "var/log/journal"},
         Kind::Wtmp,
         {"var/log/wtmp", "var/log/wtmp.1"},
         "var/log/journal"},
        {"wtmp split by the volatile journal",
         {"var/log/wtmp", "run/log/journal"},
         Kind::Wtmp,
         {"var/log/wtmp"},
         "run/log/journal"},
        {"wtmp alone", {"var/log/wtmp"}, Kind::Wtmp, {"var/log/wtmp"}, ""},
        {"the persistent journal before the volatile one",
         {"var/log/journal", "run/log/journal"},
         Kind::Journal,
         {"var/log/journal"},
         ""},
        {"the volatile journal", {"run/log/journal"}, Kind::Journal, {"run/log/journal"}, ""},
        {"nothing: wtmp, to be named when it cannot open", {}, Kind::Wtmp, {"var/log/wtmp"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeRoot root;
        for (const std::string present : c.present) {
            // The ending of the name decides what is written, so wtmp.db becomes a database, while
            // wtmp and wtmp.1 both fall through to the last branch.
            if (present.ends_with("journal")) {
                // An empty folder is enough for a journal to count as present; the choice does not
                // depend on entries inside it.
                fs::create_directories(root.Path(present.c_str()));
            } else if (present.ends_with(".db")) {
                WriteWtmpdb(root.Path(present.c_str()), {});
            } else {
                WriteWtmp(root.Path(present.c_str()), std::vector<WtmpEntry>{});
            }
        }
        const LoginLogChoice choice = ChooseLoginLog(root.root());
        EXPECT_EQ(choice.kind, c.kind);
        std::vector<std::string> expected;
        for (const char* file : c.files) expected.push_back(root.Path(file));
        // Compares the order as well as the paths, so swapping wtmp and wtmp.1 would fail here.
        EXPECT_EQ(choice.files, expected);
        // The root is joined on only where the case names a journal; the other cases expect no
        // path, not the root itself.
        EXPECT_EQ(choice.journal, *c.journal == '\0' ? "" : root.Path(c.journal));
    }
}

// The two files must act as one stream. Read newest first, wtmp gives the boot of day 3 and the
// shutdown of day 2, and wtmp.1 then goes on with bob's login and the boot at 8:00 of day 2. The
// shutdown has to stay pending across the change of file, or bob's session would lose its end.
TEST(LoginLogChoice, ReadsTheRotatedMonthAfterTheCurrentOne) {
    const FakeRoot root;
    // The session that spans the rotation begins in wtmp.1 and ends in wtmp.
    WriteWtmp(root.Path("var/log/wtmp.1"),
              std::vector<WtmpEntry>{BootEntry(At(1, 8)), LoginEntry("alice", "tty1", At(1, 9)),
                                     ShutdownEntry(At(1, 18)), BootEntry(At(2, 8)),
                                     LoginEntry("bob", "tty1", At(2, 9))});
    WriteWtmp(root.Path("var/log/wtmp"),
              std::vector<WtmpEntry>{ShutdownEntry(At(2, 18)), BootEntry(At(3, 8))});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "wtmp");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    // The boot of day 3 has neither a shutdown nor a login after it, hence the zero end and the
    // empty user.
    ExpectHistory(history,
                  {{T(3, 8), 0, ""}, {T(2, 8), T(2, 18), "bob"}, {T(1, 8), T(1, 18), "alice"}});
}

// One wtmpdb row holds both ends of a boot, so the first BootRow alone yields the session from
// 8:00 to 18:00. The second has no end and gives the open session. Alice's row has no logout, yet
// she still belongs to the boot she logged in under.
TEST(LoginLogChoice, ReadsWtmpdbWhenTheComputerHasNoWtmp) {
    const FakeRoot root;
    WriteWtmpdb(
        root.Path("var/lib/wtmpdb/wtmp.db"),
        {BootRow(At(1, 8), At(1, 18)), UserRow("alice", "tty1", At(1, 9)), BootRow(At(2, 8))});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "wtmpdb");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ExpectHistory(history, {{T(2, 8), 0, ""}, {T(1, 8), T(1, 18), "alice"}});
}

TEST(LoginLogChoice, StopsWithTheReasonWhenTheRotatedMonthCannotBeRead) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), std::vector<WtmpEntry>{BootEntry(At(3, 8))});
    // A folder passes as a present wtmp.1 when the choice is made, but it cannot be opened as a
    // file, so the failure comes during the scan.
    fs::create_directories(root.Path("var/log/wtmp.1"));  // there, but no file
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    // wtmp itself opens, so the scan starts well and breaks off only when it moves on to the
    // rotated file. That is why opened is true while complete is false.
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.complete);
    EXPECT_NE(EnglishText(outcome.problem).find("cannot open"), std::string::npos)
        << EnglishText(outcome.problem);
    // The session found before the failure is kept.
    ExpectHistory(history, {{T(3, 8), 0, ""}});
}

TEST(LoginLogChoice, ReadsTheJournalWhenTheComputerHasNoWtmp) {
    const FakeRoot root;
    // systemd writes a boot id as 32 hexadecimal digits. Here the ids serve to tell the entries of
    // one boot from those of the other.
    const std::string boot1 = "11111111111111111111111111111111";
    const std::string boot2 = "22222222222222222222222222222222";
    // The second boot has a single plain entry, which is enough to give a session its start;
    // without a logind shutdown that session stays open.
    WriteJournal(root.Path("var/log/journal"),
                 {PlainEntry(boot1, At(1, 8), "boot"), LogindSessionStart(boot1, At(1, 9), "alice"),
                  LogindShutdown(boot1, At(1, 18)), PlainEntry(boot2, At(2, 8), "boot")});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "journal");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ExpectHistory(history, {{T(2, 8), 0, ""}, {T(1, 8), T(1, 18), "alice"}});
}

/// Two boots of a laptop as wtmp and the journal both tell them: carol's the day before; then
/// alice logs in at the screen in the morning, the laptop is suspended at noon, bob logs in
/// remotely after it is back, and it hibernates for the night.
struct SleptBoot {
    // Minutes(1, 13, 30) is At(1, 13) plus 1800 seconds.
    static uint32_t Minutes(int day, int hour, int minute) { return At(day, hour) + minute * 60; }
    // Holds no sleeps and no logouts, so on its own this log gives two sessions, the later one
    // running unbroken from 8:00 of day 1 to 18:00 of day 2.
    static std::vector<WtmpEntry> Wtmp() {
        return {BootEntry(At(0, 8)),
                LoginEntry("carol", "tty1", Minutes(0, 8, 5)),
                ShutdownEntry(At(0, 18)),
                BootEntry(At(1, 8)),
                LoginEntry("alice", "tty1", Minutes(1, 8, 5)),
                LoginEntry("bob", "pts/0", Minutes(1, 13, 30)),
                ShutdownEntry(At(2, 18))};
    }
    // Logins, boots and shutdowns carry the same times as in Wtmp(). Keep the two lists in step: a
    // test reads both and compares the sessions one by one.
    static std::vector<JournalEntry> Journal() {
        const std::string before = "22222222222222222222222222222222";
        const std::string boot = "33333333333333333333333333333333";
        return {PlainEntry(before, At(0, 8), "Linux version 6.1"),
                LogindSessionStart(before, Minutes(0, 8, 5), "carol"),
                LogindShutdown(before, At(0, 18)),
                PlainEntry(before, At(0, 18), "Journal stopped"),
                PlainEntry(boot, At(1, 8), "Linux version 6.1"),
                LogindSessionStart(boot, Minutes(1, 8, 5), "alice"),
                SleepStart(boot, At(1, 12), "suspend"),
                SleepReturn(boot, At(1, 13), "suspend"),
                LogindSessionStart(boot, Minutes(1, 13, 30), "bob"),
                SleepStart(boot, At(1, 17), "hibernate"),
                SleepReturn(boot, At(2, 7), "hibernate"),
                LogindShutdown(boot, At(2, 18)),
                PlainEntry(boot, At(2, 18), "Journal stopped")};
    }
};

// Keeps the order of session.Users, which the tests compare too.
std::vector<std::string> UserNames(const TVantorData& session) {
    std::vector<std::string> names;
    for (const SessionUser& user : session.Users) names.push_back(user.name);
    return names;
}

// The sleeps of the journal cut alice's boot into three sessions: day 1 from 8:00 to 12:00, day 1
// from 13:00 to 17:00, and day 2 from 7:00 to 18:00. Bob logs in at 13:30, so he is missing from
// the first of them and carried into the last. Carol's boot has no sleep and stays whole.
TEST(LoginLogChoice, SplitsTheLoginLogByTheSleepsOfTheJournal) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), SleptBoot::Wtmp());
    WriteJournal(root.Path("var/log/journal"), SleptBoot::Journal());
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "wtmp");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    EXPECT_TRUE(outcome.remark.empty()) << EnglishText(outcome.remark);
    // Alice stays logged in across both sleeps, bob across the second, carol's boot was over.
    ExpectHistory(history, {{T(2, 7), T(2, 18), "alice"},
                            {T(1, 13), T(1, 17), "alice"},
                            {T(1, 8), T(1, 12), "alice"},
                            {T(0, 8), T(0, 18), "carol"}});
    // Stops the test on a wrong count, because the lines below index records 0 to 3.
    ASSERT_EQ(history.count(), 4u);
    EXPECT_EQ(UserNames(history[0]), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(history[0].Users[1].terminal, "pts/0");
    EXPECT_EQ(UserNames(history[1]), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(UserNames(history[2]), (std::vector<std::string>{"alice"}));
    EXPECT_EQ(UserNames(history[3]), (std::vector<std::string>{"carol"}));
    // Newest first, like the history: the boot's last part ends by shutdown, the part before it by
    // the hibernation at 17:00, the first part by the suspend at 12:00.
    const SessionEnd ends[] = {SessionEnd::Shutdown, SessionEnd::Hibernate, SessionEnd::Sleep,
                               SessionEnd::Shutdown};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(history[i].End, ends[i]) << "record " << i;

    // The journal alone draws the same sessions.
    const auto journal = MakeJournalLog(root.Path("var/log/journal"));
    TSessionList alone;
    ScanEventLog(*journal, LocalTimeRule::Fixed(0), alone);
    // Equal counts are required before both lists are indexed together. Only start and end times
    // are compared, not users.
    ASSERT_EQ(alone.count(), history.count());
    for (std::size_t i = 0; i < alone.count(); ++i) {
        EXPECT_EQ(alone[i].BootTime, history[i].BootTime) << "record " << i;
        EXPECT_EQ(alone[i].ShutdownTime, history[i].ShutdownTime) << "record " << i;
    }
}

/// A boot from 8:00 to 22:00 of day 1 with these logins and logouts and these sleeps, each a
/// start and a return hour.
struct CarryCase {
    const char* what;
    // Placed between the boot at 8:00 and the shutdown at 22:00 without sorting, so the entries
    // have to be listed oldest first and lie within those hours.
    std::vector<LoginLogEntry> between;
    // Hours of day 1, earliest sleep first; {12, 13} means asleep from 12:00 to 13:00.
    std::vector<std::pair<int, int>> sleeps;
    // One sleep makes two sessions and two sleeps make three, so this list is one longer than
    // sleeps. The test of totals leaves it empty, as it does not compare users.
    std::vector<std::vector<std::string>> users;  ///< each session's "name|terminal", newest first
};

/// The sessions of the case's boot written by Writer and split by the sleeps of its journal.
template <typename Writer>
TSessionList SplitSessions(const CarryCase& c) {
    const FakeRoot root;
    std::vector<LoginLogEntry> log = {BootAt(At(1, 8))};
    log.insert(log.end(), c.between.begin(), c.between.end());
    log.push_back(ShutdownAt(At(1, 22)));
    // The writer's kind decides the path, because the choice looks for each format at its own
    // place beneath the root.
    const bool wtmpdb = std::string(Writer::kKind) == "wtmpdb";
    Writer::Write(root.Path(wtmpdb ? "var/lib/wtmpdb/wtmp.db" : "var/log/wtmp"), log);
    const std::string boot = "66666666666666666666666666666666";
    std::vector<JournalEntry> journal = {PlainEntry(boot, At(1, 8), "Linux version 6.1")};
    // A pair becomes two journal entries, the start and the return, both of the same kind of
    // sleep.
    for (const auto& [start, back] : c.sleeps) {
        journal.push_back(SleepStart(boot, At(1, start), "suspend"));
        journal.push_back(SleepReturn(boot, At(1, back), "suspend"));
    }
    // Falls on the same second as the shutdown in the login log, so both tell the same end of the
    // boot.
    journal.push_back(LogindShutdown(boot, At(1, 22)));
    WriteJournal(root.Path("var/log/journal"), journal);

    const auto split = MakeLoginLog(ChooseLoginLog(root.root()));
    // Makes sure the login log was chosen and the journal only supplies the sleeps; otherwise the
    // case would not test the splitting.
    EXPECT_STREQ(split->Kind(), Writer::kKind);
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*split, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    return history;
}

/// The users of each session of SplitSessions, newest first.
template <typename Writer>
std::vector<std::vector<std::string>> CarriedUsers(const CarryCase& c) {
    std::vector<std::vector<std::string>> users;
    // The list returned by SplitSessions is a temporary, which the range-for keeps alive until the
    // loop ends.
    for (const TVantorData& session : SplitSessions<Writer>(c)) {
        // Added before the users are looked at, so a session without users still appears, as the
        // {} of the expectations.
        users.emplace_back();
        for (const SessionUser& user : session.Users) {
            users.back().push_back(user.name + "|" + user.terminal);
        }
    }
    return users;
}

// A session lists whoever was logged in during some part of it, including those who left before it
// ended. After a sleep, the new session starts with the logins whose terminal has had no logout
// since.
TEST(LoginLogChoice, ASleepCarriesTheUsersWhoseTerminalWasNotLoggedOut) {
    using Users = std::vector<std::vector<std::string>>;
    // Take the second case: alice logs in on tty1 at 9:00 and on pts/0 at 10:00, and leaves pts/0
    // at 11:00. The session before the sleep at 12:00 lists both logins; the one from 13:00 lists
    // tty1 alone. The logout is matched by terminal, not by user name.
    const CarryCase cases[] = {
        {"logged out before the sleep",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 10), "tty1")},
         {{12, 13}},
         Users{{}, {"alice|tty1"}}},
        {"logged in on two terminals, out on one",
         {LoginAt(At(1, 9), "alice", "tty1"), LoginAt(At(1, 10), "alice", "pts/0"),
          LogoutAt(At(1, 11), "pts/0")},
         {{12, 13}},
         Users{{"alice|tty1"}, {"alice|tty1", "alice|pts/0"}}},
        {"the terminal's logout ends the login before it, not the one after",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 10), "tty1"),
          LoginAt(At(1, 11), "bob", "tty1")},
         {{12, 13}},
         Users{{"bob|tty1"}, {"alice|tty1", "bob|tty1"}}},
        {"logged out and in again on one terminal",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 10), "tty1"),
          LoginAt(At(1, 11), "alice", "tty1")},
         {{12, 13}},
         Users{{"alice|tty1"}, {"alice|tty1"}}},
        // Of one second, the login log's events come before the sleep.
        {"logged out at the sleep's second",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 12), "tty1")},
         {{12, 13}},
         Users{{}, {"alice|tty1"}}},
        {"logged out after the sleep",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 14), "tty1")},
         {{12, 13}},
         Users{{"alice|tty1"}, {"alice|tty1"}}},
        {"logged out between two sleeps",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 14), "tty1")},
         {{12, 13}, {15, 16}},
         Users{{}, {"alice|tty1"}, {"alice|tty1"}}},
        // Alice's login after the first return comes after bob's, which is carried at the second.
        {"logged out before the first sleep, back in before the second",
         {LoginAt(At(1, 9), "alice", "tty1"), LogoutAt(At(1, 10), "tty1"),
          LoginAt(At(1, 14), "bob", "pts/0"), LoginAt(At(1, 15), "alice", "tty1")},
         {{12, 13}, {17, 18}},
         Users{{"alice|tty1", "bob|pts/0"}, {"bob|pts/0", "alice|tty1"}, {"alice|tty1"}}},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both formats must carry the same users, though wtmp stores a logout as a record of its
        // own and wtmpdb stores it in the row of the login.
        EXPECT_EQ(CarriedUsers<WtmpLog>(c), c.users) << "wtmp";
        EXPECT_EQ(CarriedUsers<WtmpdbLog>(c), c.users) << "wtmpdb";
    }
}

// Alice is logged in from 8:05 to 14:05, which is 21600 seconds; less the hour asleep, 18000
// remain. Her second terminal, from 8:30 to 9:45, lies within that span and must not count twice.
// Bob's half hour ends before the sleep and stays 1800.
TEST(LoginLogChoice, ASleepInsideASignInTakesItsLengthOut) {
    const auto minutes = [](int hour, int minute) { return At(1, hour) + minute * 60; };
    const CarryCase c{
        "alice from 8:05 to 14:05, bob from 9:00 to 9:30, asleep from 12 to 13",
        {LoginAt(minutes(8, 5), "alice", "tty1"), LoginAt(minutes(8, 30), "alice", "pts/1"),
         LoginAt(At(1, 9), "bob", "pts/0"), LogoutAt(minutes(9, 30), "pts/0"),
         LogoutAt(minutes(9, 45), "pts/1"), LogoutAt(minutes(14, 5), "tty1")},
        {{12, 13}},
        {}};
    const std::vector<std::string> expected = {"alice 18000", "bob 1800"};
    TSessionList wtmp = SplitSessions<WtmpLog>(c);
    EXPECT_EQ(TotalsOf(wtmp).oneDay, expected) << "wtmp";
    TSessionList wtmpdb = SplitSessions<WtmpdbLog>(c);
    EXPECT_EQ(TotalsOf(wtmpdb).oneDay, expected) << "wtmpdb";
}

// The login log begins at 8:00 of day 1, while the journal also knows a boot and a sleep of day 0.
// If that sleep were used, it would bring in sessions for a day the login log says nothing about.
TEST(LoginLogChoice, TheJournalsSleepsBeforeTheLoginLogsOldestEventAreLeftOut) {
    // The journal keeps a day that the rotated wtmp has lost.
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"),
              std::vector<WtmpEntry>{BootEntry(At(1, 8)), ShutdownEntry(At(1, 18))});
    const std::string lost = "44444444444444444444444444444444";
    const std::string kept = "55555555555555555555555555555555";
    WriteJournal(root.Path("var/log/journal"),
                 {PlainEntry(lost, At(0, 8), "boot"), SleepStart(lost, At(0, 12), "suspend"),
                  SleepReturn(lost, At(0, 13), "suspend"), LogindShutdown(lost, At(0, 18)),
                  PlainEntry(kept, At(1, 8), "boot"), LogindShutdown(kept, At(1, 18))});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    // One session without a user is left: the boot that wtmp holds, untouched by the sleep of the
    // day before.
    ExpectHistory(history, {{T(1, 8), T(1, 18), ""}});
}

TEST(LoginLogChoice, ALoginLogWhoseJournalCannotBeReadIsReadWholeAndSaysSo) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), SleptBoot::Wtmp());
    fs::create_directories(root.Path("var/log/journal"));  // no journal files in it
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    // Without sleeps to cut it, alice's boot is one session instead of three.
    ExpectHistory(history, {{T(1, 8), T(2, 18), "alice"}, {T(0, 8), T(0, 18), "carol"}});
    // An unreadable journal leaves the scan complete and shows up in the remark, not in the
    // problem, because the login log itself was read to its end.
    EXPECT_EQ(EnglishText(outcome.remark),
              "shows the sleeps only as far as the systemd journal can be read: holds no "
              "journal entries");
}

}  // namespace

// An empty wtmp, as a container has, says the same whether it is this computer's log or named.
TEST(LoginLogChoice, AnEmptyWtmpSaysItHoldsNoRecordsAsDefaultOrNamed) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), std::vector<WtmpEntry>{});
    ReadProblem problem;
    // The first source comes from the choice by location, the second from opening the same file by
    // its path; the loop holds both to the same outcome.
    const std::unique_ptr<EventSource> sources[] = {
        MakeLoginLog(ChooseLoginLog(root.root())), OpenLogFile(root.Path("var/log/wtmp"), problem)};
    for (const auto& source : sources) {
        // OpenLogFile returns null when it refuses a file and puts the reason in problem, so this
        // has to be checked before the source is used.
        ASSERT_NE(source, nullptr) << problem;
        TSessionList history;
        const ScanOutcome outcome = ScanEventLog(*source, LocalTimeRule::Fixed(0), history);
        EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
        EXPECT_EQ(EnglishText(outcome.remark), "holds no records");
    }
}
