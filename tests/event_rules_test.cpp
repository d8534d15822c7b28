// The event rules. The events of Windows Vista and later go through the live System log's
// reader: a scripted log answers the legacy calls with records that carry their provider as
// source name and their values as insertion strings, as Windows gives them.
#include "history/scan/event_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/logs/live/system_log_source.h"
#include "history/logs/record/sid_text.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "refresh/session_rows.h"
#include "support/event_record_writer.h"
#include "support/history_expectations.h"
#include "support/problem_text_checks.h"
#include "support/scripted_event_log_api.h"
#include "support/scripted_source.h"

namespace {

using Record = std::vector<uint8_t>;

constexpr uint32_t kDay0 = 1609459200;  // 2021-01-01 00:00 UTC

// Days count from 0, so day 1 is 2021-01-02: At(1, 8, 0) is 1609459200 + 86400 + 28800 =
// 1609574400.
uint32_t At(int day, int hour, int minute) {
    return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600 + minute * 60);
}
// The time a session is expected to show for At of the same arguments. The 0 goes with the
// LocalTimeRule::Fixed(0) that Scan reads with.
TDateTime T(int day, int hour, int minute) { return EventTime(At(day, hour, minute), 0); }

// These texts must agree with the binary SIDs that Scan gives accounts to: the last number, 1001
// or 1002, tells the users apart.
constexpr char kAnna[] = "S-1-5-21-1-2-3-1001";
constexpr char kBen[] = "S-1-5-21-1-2-3-1002";
constexpr char kUnknown[] = "S-1-5-21-1-2-3-1003";  // the lookup finds no account
const Record kSystemSid = SidBytes(5, {18});

// A Winlogon record's own user is SYSTEM; its user is in its second value.
Record Logon(int d, int h, int m, std::string sid) {
    // The two SIDs differ on purpose: a rule that took the record's own user would get SYSTEM,
    // which the account filter drops, and the session would lose its name.
    return ProviderRecordBytes(7001, At(d, h, m), "Microsoft-Windows-Winlogon", {"1", sid},
                               kSystemSid);
}
Record Logoff(int d, int h, int m, std::string sid) {
    return ProviderRecordBytes(7002, At(d, h, m), "Microsoft-Windows-Winlogon", {"1", sid},
                               kSystemSid);
}
Record KernelBoot(int d, int h, int m, std::string bootType) {
    // The first value is the BootType, passed as text so that a case can also give one that is no
    // number.
    return ProviderRecordBytes(27, At(d, h, m), "Microsoft-Windows-Kernel-Boot", {bootType, ""});
}
// The first two values are TargetState and EffectiveState; the other three are the same in every
// record made here.
Record PowerTransition(int d, int h, int m, std::string target, std::string effective) {
    return ProviderRecordBytes(42, At(d, h, m), "Microsoft-Windows-Kernel-Power",
                               {target, effective, "4", "0", "19"});
}
// Target 6 with effective state 5 is what PowerStateEnd takes for a Fast Startup shutdown; a plain
// hibernation has 5 for both.
Record Hibernate(int d, int h, int m) { return PowerTransition(d, h, m, "6", "5"); }
Record EventLogBoot(int d, int h, int m) {
    // The low 16 bits, 0x1775, are 6005, the log's start at a boot; 0x1776 below is 6006, its stop
    // at a shutdown.
    return ProviderRecordBytes(0x80001775, At(d, h, m), "EventLog", {});
}
Record EventLogShutdown(int d, int h, int m) {
    return ProviderRecordBytes(0x80001776, At(d, h, m), "EventLog", {});
}

// What a scan gave: the sessions, and the binary SIDs that were looked up, in the order of the
// calls.
struct ScanRun {
    TSessionList history;
    std::vector<std::vector<uint8_t>> lookedUp;
};

// Runs the records through the live log's reader into a history. They must be listed newest first,
// the order in which the log is read, because the pairing meets a session's end before its boot.
ScanRun Scan(std::vector<Record> newestFirst) {
    ScriptedEventLogApi api(std::move(newestFirst));
    // The account ending in 1003 is left out so that its lookup fails. The service accounts do get
    // names, so it takes the account filter, not a failed lookup, to drop them.
    api.accounts = {{SidBytes(5, {21, 1, 2, 3, 1001}), "anna"},
                    {SidBytes(5, {21, 1, 2, 3, 1002}), "ben"},
                    {SidBytes(5, {18}), "SYSTEM"},
                    {SidBytes(5, {19}), "LOCAL SERVICE"},
                    {SidBytes(5, {20}), "NETWORK SERVICE"}};
    SystemLogSource source(api);
    ScanRun run;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), run.history);
    // A scan that stopped early could still leave the sessions a case expects, so both flags are
    // checked, with the problem's text as the message.
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    for (const auto& call : api.lookups) run.lookedUp.push_back(call.sid);
    return run;
}

// The filter looks for a run anywhere in the name and minds case: "MYSYSTEMS" is dropped, "system"
// is kept. NETWORK SERVICE passes here, though a Winlogon record that names it is dropped further
// on.
TEST(AccountFilter, DropsNamesContainingAnExcludedRun) {
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"SYSTEM", false},         {"LOCAL SERVICE", false}, {"N/A", false},
        {"MYSYSTEMS", false},      {"xN/Ay", false},         {"system", true},
        {"NETWORK SERVICE", true}, {"Administrator", true},  {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(AccountPassesFilter(c.name), c.kept) << c.name;
}

// In the first case no 6005 or 6006 exists, so the 27 and 42 records alone must make the sessions.
// Read from the newest, the 27 of day 3 gives a boot at 8:00 that has no end yet; the 42 of day 2
// starts an older session with its shutdown at 18:00, which the 27 at 8:00 that day completes.
// Each logon names the session it falls in.
TEST(VistaPairingRules, FastStartupAndHibernationMakeTheSessionsThatTheyHide) {
    const struct {
        const char* what;
        std::vector<Record> newestFirst;
        // Boot, shutdown and user, newest session first; a time of 0 means that the log gives
        // none.
        std::vector<ExpectedSession> sessions;
    } cases[] = {
        {"Fast Startup: 42 then 27 with BootType 1, then the logon",
         {Logon(3, 8, 1, kBen), KernelBoot(3, 8, 0, "1"), Hibernate(2, 18, 0),
          Logoff(2, 17, 59, kAnna), Logon(2, 8, 1, kAnna), KernelBoot(2, 8, 0, "1")},
         {{T(3, 8, 0), 0, "ben"}, {T(2, 8, 0), T(2, 18, 0), "anna"}}},
        {"a resume (BootType 2) with the user still logged on takes the user of its logoff",
         {Hibernate(2, 18, 0), Logoff(2, 17, 59, kBen), KernelBoot(2, 12, 0, "2"),
          PowerTransition(2, 11, 0, "5", "5"), Logon(2, 8, 1, kAnna), KernelBoot(2, 8, 0, "1")},
         {{T(2, 12, 0), T(2, 18, 0), "ben"}, {T(2, 8, 0), T(2, 11, 0), "anna"}}},
        {"a cold boot has its 6005, so its 27 with BootType 0 adds nothing",
         {Logon(2, 8, 2, kAnna), KernelBoot(2, 8, 1, "0"), EventLogBoot(2, 8, 0),
          EventLogShutdown(1, 18, 0), Logoff(1, 17, 59, kBen)},
         {{T(2, 8, 0), 0, "anna"}, {0, T(1, 18, 0), "ben"}}},
        {"a 42 with EffectiveState 4 ends a session whatever its TargetState; a boot of another "
         "type is left alone",
         {KernelBoot(2, 13, 0, "3"), PowerTransition(2, 12, 0, "6", "4"), Logon(2, 8, 1, kAnna),
          KernelBoot(2, 8, 0, "1")},
         {{T(2, 8, 0), T(2, 12, 0), "anna"}}},
        {"values that are no whole number, or missing, make no boot or shutdown",
         {KernelBoot(2, 13, 0, "1 "), KernelBoot(2, 12, 0, "x"), KernelBoot(2, 11, 0, ""),
          ProviderRecordBytes(27, At(2, 10, 0), "Microsoft-Windows-Kernel-Boot", {}),
          ProviderRecordBytes(42, At(2, 9, 0), "Microsoft-Windows-Kernel-Power", {"6"}),
          PowerTransition(2, 8, 30, "6", "05x"), KernelBoot(2, 8, 0, "1")},
         {{T(2, 8, 0), 0, ""}}},
        {"other providers reuse the numbers; provider names ignore case",
         {ProviderRecordBytes(0xC0001B59, At(2, 9, 0), "Service Control Manager",
                              {"NcaSvc", "iphlpsvc", "%%1058"}),
          ProviderRecordBytes(7002, At(2, 8, 59), "Microsoft-Windows-Winlogon-Other", {"1", kBen}),
          ProviderRecordBytes(27, At(2, 8, 58), "Microsoft-Windows-WindowsUpdateClient", {"1"}),
          ProviderRecordBytes(42, At(2, 8, 57), "Microsoft-Windows-Kernel-General", {"6", "5"}),
          ProviderRecordBytes(7001, At(2, 8, 1), "MICROSOFT-WINDOWS-WINLOGON", {"1", kAnna}),
          ProviderRecordBytes(27, At(2, 8, 0), "microsoft-windows-kernel-boot", {"1"})},
         {{T(2, 8, 0), 0, "anna"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectHistory(Scan(c.newestFirst).history, c.sessions);
    }
}

// The live log gives a change of the clock's times by place: the new time first.
TEST(VistaPairingRules, AClockChangeOfTheLiveLogIsTakenOutOfItsSessionsRunTime) {
    // The clock went from 9:00 to 10:00. Were the two values taken the other way round, the shift
    // would be an hour back and the run time 5 hours instead of 3.
    const Record setForward =
        ProviderRecordBytes(1, At(1, 9, 0), "Microsoft-Windows-Kernel-General",
                            {"2021-01-02T10:00:00.0000000Z", "2021-01-02T09:00:00.0000000Z", "1"});
    ScanRun run = Scan({EventLogShutdown(1, 12, 0), setForward, EventLogBoot(1, 8, 0)});
    ASSERT_EQ(run.history.count(), 1u);
    ASSERT_TRUE(run.history[0].Clock.has_value());
    // The shift is in units of 100 ns, 10'000'000 to the second, so one hour is 36'000'000'000.
    EXPECT_EQ(run.history[0].Clock->shift, int64_t{3600} * 10'000'000);
    // The run time is checked only after this call, which is given the history to complete.
    CompleteSessions(run.history, DefaultVantorTexts(), ':');
    // From 8:00 to 12:00 the clock shows 4 hours; the hour it was set forward did not pass, which
    // leaves 3.
    EXPECT_EQ(run.history[0].RunSeconds, 3 * 3600);
}

// Reading goes back in time, so the earliest logon is met last and has to replace the name found
// so far, while a logoff may fill an empty name but not replace a logon's. In the first case ben
// is met three times before the logon of 8:01 makes the session anna's.
TEST(VistaPairingRules, ALogonNamesTheUserAs7035DoesAndALogoffOnlyASessionWithoutOne) {
    const struct {
        const char* what;
        // The order of the list counts, not the times: in the last case the shutdown of 18:01
        // stands after the logoff of 18:00 and is thus read later, yet both must end in one
        // record.
        std::vector<Record> newestFirst;
        std::vector<ExpectedSession> sessions;
    } cases[] = {
        {"the earliest logon wins over later logons and every logoff",
         {Logoff(1, 17, 0, kBen), Logon(1, 9, 0, kBen), Logoff(1, 8, 30, kBen),
          Logon(1, 8, 1, kAnna), KernelBoot(1, 8, 0, "1")},
         {{T(1, 8, 0), 0, "anna"}}},
        {"after a resume, the logoff of the user from before gives way to a later logon",
         {Logon(1, 8, 20, kAnna), Logoff(1, 8, 10, kBen), KernelBoot(1, 8, 0, "2")},
         {{T(1, 8, 0), 0, "anna"}}},
        {"with no logon, the earliest logoff names the user",
         {Logoff(1, 17, 0, kBen), Logoff(1, 12, 0, kAnna), KernelBoot(1, 8, 0, "2")},
         {{T(1, 8, 0), 0, "anna"}}},
        {"a logon from the second of the boot belongs to it",
         {Logon(1, 8, 0, kAnna), KernelBoot(1, 8, 0, "1")},
         {{T(1, 8, 0), 0, "anna"}}},
        {"records older than the boot open a record of their own",
         {KernelBoot(1, 8, 0, "1"), Logoff(1, 7, 30, kBen), Logon(1, 7, 0, kAnna)},
         {{T(1, 8, 0), 0, ""}, {0, 0, "anna"}}},
        {"a logoff's user gives way to an older logon of the same session",
         {Hibernate(1, 18, 0), Logoff(1, 17, 0, kBen), Logon(1, 9, 0, kAnna),
          KernelBoot(1, 8, 0, "1")},
         {{T(1, 8, 0), T(1, 18, 0), "anna"}}},
        {"a shutdown read after a logoff is written into the logoff's record",
         {EventLogBoot(2, 8, 0), Logoff(1, 18, 0, kBen), EventLogShutdown(1, 18, 1)},
         {{T(2, 8, 0), 0, ""}, {0, T(1, 18, 1), "ben"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectHistory(Scan(c.newestFirst).history, c.sessions);
    }
}

TEST(VistaPairingRules, DropsServiceAccountsAndSidsWithoutAnAccount) {
    const struct {
        std::string userSid;
        const char* kept;  ///< the user of the session, empty when the record is dropped
        // False where the text is no well-formed SID, a trailing space included: it must be
        // refused before any account is asked for.
        bool lookedUp;
    } cases[] = {
        {kAnna, "anna", true},     {"S-1-5-18", "", true}, {"S-1-5-19", "", true},
        {"S-1-5-20", "", true},  // unlike 7035, NETWORK SERVICE never logs on at the screen
        {kUnknown, "", true},    // the lookup fails: "N/A"
        {"S-1-5-21-x", "", false}, {"", "", false},        {"S-1-5-21-1-2-3-1001 ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userSid);
        // A logon and a logoff must treat the account alike, so each case runs with both.
        for (const auto& record : {Logon(1, 8, 1, c.userSid), Logoff(1, 8, 1, c.userSid)}) {
            // The boot is older and so read after the user's record: a dropped name must leave
            // nothing behind that would show as a second session beside the boot's.
            const ScanRun run = Scan({record, KernelBoot(1, 8, 0, "1")});
            ExpectHistory(run.history, {{T(1, 8, 0), 0, c.kept}});
            // The SID of the value is looked up, never the record's own user, SYSTEM.
            ASSERT_EQ(run.lookedUp.size(), c.lookedUp ? 1u : 0u);
            if (c.lookedUp) {
                // Lookups are recorded in binary form, so the text is converted to compare. The
                // dereference holds because the cases marked as looked up all have well-formed
                // SIDs.
                EXPECT_EQ(run.lookedUp[0], *SidFromString(c.userSid));
            }
        }
    }
    // A dropped name leaves even an empty history as it was.
    ExpectHistory(Scan({Logon(1, 9, 0, "S-1-5-18")}).history, {});
    // A logon record without its second value names nobody.
    ExpectHistory(Scan({ProviderRecordBytes(7001, At(1, 9, 0), "Microsoft-Windows-Winlogon", {"1"}),
                        KernelBoot(1, 8, 0, "1")})
                      .history,
                  {{T(1, 8, 0), 0, ""}});
}

// An effective state of 0 or 6, or none, gives Unknown whatever the target. Otherwise the target
// decides where it says something: 6 is Fast Startup, 5 hibernation, 4 sleep, so target 5 with
// effective 3 is still Hibernate. A target that is missing, 0 or 7 leaves it to the effective
// state, where 5 is hibernation and 3 sleep.
TEST(PowerRules, PowerStatesTellHowASessionEnded) {
    const struct {
        std::optional<uint32_t> target, effective;
        SessionEnd end;
    } cases[] = {
        {6, 5, SessionEnd::FastStartup},
        {5, 5, SessionEnd::Hibernate},
        {4, 5, SessionEnd::Sleep},  // hybrid sleep: asleep, a copy on disk
        {std::nullopt, 5, SessionEnd::Hibernate},
        {0, 5, SessionEnd::Hibernate},
        {7, 3, SessionEnd::Sleep},
        {4, 4, SessionEnd::Sleep},
        {6, 4, SessionEnd::FastStartup},
        {5, 3, SessionEnd::Hibernate},
        {1, 1, SessionEnd::Sleep},
        {3, 3, SessionEnd::Sleep},
        {0, 0, SessionEnd::Unknown},
        {6, 6, SessionEnd::Unknown},
        {5, std::nullopt, SessionEnd::Unknown},
    };
    for (const auto& c : cases) {
        // In a failure's message 99 stands for a missing state.
        EXPECT_EQ(PowerStateEnd(c.target, c.effective), c.end)
            << c.target.value_or(99) << " " << c.effective.value_or(99);
    }
}

// Marks of direction are skipped wherever they stand, also where a conversion left '?' for them,
// but a mark cut short makes the text unreadable. The fraction of a second is dropped.
// 2106-02-07T06:28:16Z is 4294967296 seconds after 1970, the first value that 32 bits cannot hold.
TEST(PowerRules, ATimeValueIsUtcTextWithoutItsMarksOfTextDirection) {
    const struct {
        // The literals with marks are split because a hex escape takes every hex digit after it:
        // "\x8E" followed directly by "2021" would be read as one escape.
        const char* text;
        std::optional<uint32_t> seconds;
    } cases[] = {
        {"2021-01-01T00:00:00.5000000Z", kDay0},
        {"\xE2\x80\x8E"
         "2021\xE2\x80\x8E-\xE2\x80\x8F"
         "01-01T00:00:00Z",
         kDay0},
        {"?2021?-?01?-?01T00:00:00Z", kDay0},
        {"1601-01-01T00:00:00.0000000Z", std::nullopt},  // a FILETIME of 0: before 1970
        {"2106-02-07T06:28:16Z", std::nullopt},          // past 32 bits
        {"\xE2\x80"
         "2021-01-01T00:00:00Z",
         std::nullopt},
        {"132513408000000000", std::nullopt},  // a FILETIME as a number is not read
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeValue(c.text), c.seconds) << c.text;
}

/// A saved log's own accounts for kAnna, scripted, as a saved .evtx gives them from its
/// shutdown records.
class LoggedAccountsSource : public EventSource {
  public:
    explicit LoggedAccountsSource(std::vector<std::string> logged) : logged_(std::move(logged)) {}
    bool Open() override { return true; }
    // Holds no records: the tests ask it for names and build their events themselves.
    ReadStatus ReadOlder(LogEvent&) override { return ReadStatus::End; }
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "logged accounts"; }
    // The span points into logged_, so it is valid while this source lives.
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override {
        if (sid != kAnna) return {};
        return logged_;
    }

  private:
    std::vector<std::string> logged_;
    ReadProblems problems_;
};

// The log's accounts are tried from the newest, each cut after its last backslash, until one
// leaves a name: "PC\" and "" leave nothing, so "PC\eve" gives "eve". When none does, the source
// names the SID, and this one has no account to offer but the SID's own text.
TEST(AccountOfASid, TheNewestAccountTheLogGivesWithoutItsDomainElseTheSourcesOwn) {
    const struct {
        const char* what;
        std::vector<std::string> newestFirst;
        std::string name;
    } cases[] = {
        {"none given: the source's own name, the SID itself offline", {}, kAnna},
        {"the domain is dropped", {"PC\\anna"}, "anna"},
        {"the newest wins", {"PC\\ben", "PC\\anna"}, "ben"},
        {"the domain ends at the last backslash", {"A\\B\\carl"}, "carl"},
        {"an account without a domain is the name", {"dora"}, "dora"},
        {"an account that names nobody gives way to an older one", {"PC\\", "", "PC\\eve"}, "eve"},
        {"none that names anybody: the source's own name", {"PC\\", ""}, kAnna},
        {"a name in UTF-8, as an .evtx gives it", {"PC\\张伟"}, "张伟"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedAccountsSource source(c.newestFirst);
        EXPECT_EQ(NameOfSid(source, kAnna), c.name);
        // 7035 by the SID of its record's user, Winlogon by its UserSid value.
        LogEvent event;
        event.userSid = kAnna;
        // No case expects this name: the event has a SID, and the account found for that must win.
        event.user = "by the event's user";
        event.values.logonUserSid = kAnna;
        // The two kinds find the SID in different fields, both set to kAnna above, and must arrive
        // at the same name.
        for (const SessionEvent kind : {SessionEvent::ServiceUser, SessionEvent::Logon}) {
            EXPECT_EQ(KeptUserName(kind, event, source), c.name);
        }
    }
}

TEST(AccountOfASid, ANameTheSourceGivesForARecordIsKeptWhole) {
    // A wtmp user, say, is no DOMAIN\name: only the log's own accounts lose their domain.
    ScriptedSource source({{7035, 0, "PC\\u1"}});
    LogEvent record;
    // Reading fills the record with the scripted user, so the check below means nothing unless
    // this succeeds.
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    // Cutting at the backslash here, as is done for the log's own accounts, would wrongly give
    // "u1".
    EXPECT_EQ(KeptUserName(SessionEvent::ServiceUser, record, source), "PC\\u1");
}

}  // namespace
