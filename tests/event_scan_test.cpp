/*
 * Checks how a Windows event log, read from its newest record backwards, becomes a list of
 * computer sessions with their boots, ends, users, clock changes and signed-in stretches. Small
 * builders make scripted records, Scan feeds them to ScanEventLog through a ScriptedSource at
 * offset zero, and the tests compare the resulting TSessionList with tables of expected sessions.
 * Records and expected sessions both run newest first, so a session's end is met before its start.
 * Later tests call ScanEventLog directly to cover sources that fail, run out of memory or are
 * cancelled, and fixed time offsets.
 */
#include "history/scan/event_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "history/scan/sign_in_ledger.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/problem_text_checks.h"
#include "support/scripted_source.h"

namespace {

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

// Counts days from kDay0, so At(1, 8, 0) is 1709856000 + 86400 + 28800 = 1709971200, which is
// 2024-03-09 08:00 UTC. The parts are simply added, so an hour or minute past its usual range
// carries into the next unit.
uint32_t At(int day, int hour, int minute) {
    return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600 + minute * 60);
}
// The offset of 0 has to match the LocalTimeRule::Fixed(0) that Scan passes; with another one the
// expected times would no longer agree with the scanned ones.
TDateTime T(int day, int hour, int minute) { return EventTime(At(day, hour, minute), 0); }

// A 6005 starts a session and a 6006 ends one. These short forms name no event source, unlike the
// builders for newer systems further down.
ScriptedSource::Entry Boot(int d, int h, int m) { return {6005, At(d, h, m), ""}; }
ScriptedSource::Entry Down(int d, int h, int m) { return {6006, At(d, h, m), ""}; }
// The account name travels as text in the record itself, so a name such as U1 needs no entry in
// Scan's account table.
ScriptedSource::Entry User(int d, int h, int m, std::string name) {
    return {7035, At(d, h, m), std::move(name)};
}

// The entries must stand newest first, because the scan reads towards older records and pairs them
// by that order. The check inside is an EXPECT because a Google Test ASSERT cannot be used in a
// function that returns a value; after a failure the history is still returned and compared.
TSessionList Scan(std::vector<ScriptedSource::Entry> newestFirst) {
    ScriptedSource source(std::move(newestFirst));
    // The newer logon records carry SIDs, and this table is what lets the tests expect anna and
    // ben for them. SYSTEM is listed too, so its sign-ins are dropped in a case where its name
    // could be looked up.
    source.accounts = {
        {"S-1-5-21-1-2-3-1001", "anna"}, {"S-1-5-21-1-2-3-1002", "ben"}, {"S-1-5-18", "SYSTEM"}};
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete);
    return history;
}

// Each expected row is boot, shutdown, user, with 0 or an empty name for what the log does not
// tell. In the first log, U2 and the boot at 08:00 on day 2 form a session without an end; the
// shutdown at 18:00 then opens an older one, which U1 names and the boot on day 1 completes. In
// the second, the boot at 12:00 is followed by an older boot with no shutdown between, so that
// older session keeps 0 as its end.
TEST(PairingRules, WorkedExamples) {
    // Two sessions, the newer still running.
    ExpectHistory(Scan({User(2, 8, 2, "U2"), Boot(2, 8, 0), Down(1, 18, 0), User(1, 8, 1, "U1"),
                        Boot(1, 8, 0)}),
                  {{T(2, 8, 0), 0, "U2"}, {T(1, 8, 0), T(1, 18, 0), "U1"}});
    // A boot without a clean shutdown.
    ExpectHistory(Scan({Down(1, 17, 0), User(1, 12, 3, "U2"), Boot(1, 12, 0), User(1, 8, 5, "U1"),
                        Boot(1, 8, 0)}),
                  {{T(1, 12, 0), T(1, 17, 0), "U2"}, {T(1, 8, 0), 0, "U1"}});
    // The log begins inside a session; excluded accounts.
    ExpectHistory(Scan({Down(1, 11, 0), User(1, 10, 1, "LOCAL SERVICE"), Boot(1, 10, 0),
                        Down(1, 9, 0), User(1, 7, 31, "SYSTEM"), User(1, 7, 30, "U3")}),
                  {{T(1, 10, 0), T(1, 11, 0), ""}, {0, T(1, 9, 0), "U3"}});
    // A user record older than the oldest boot leaves a record with a name only.
    ExpectHistory(Scan({Down(1, 18, 0), Boot(1, 8, 0), User(1, 7, 0, "U4")}),
                  {{T(1, 8, 0), T(1, 18, 0), ""}, {0, 0, "U4"}});
}

// The user record at 08:00 read after the boot of 08:00 still joins it, and being the older in the
// log its name U2 replaces U1. One stamped earlier than the boot would form a record of its own,
// as U4 does above. For the event codes, 6006 + 0x80000000 and 6005 + 3 * 65536 leave 6006 and
// 6005 in their low 16 bits, while 6007 adds nothing.
TEST(PairingRules, EdgeCases) {
    // A log without records gives an empty list, not one blank session.
    ExpectHistory(Scan({}), {});
    // A boot completes the session being read, so three boots in a row make three sessions, none
    // with an end time.
    ExpectHistory(Scan({Boot(3, 8, 0), Boot(2, 8, 0), Boot(1, 8, 0)}),
                  {{T(3, 8, 0), 0, ""}, {T(2, 8, 0), 0, ""}, {T(1, 8, 0), 0, ""}});
    // The shutdown at 09:00 arrives while the session ending at 18:00 still lacks a boot. That
    // session is left with boot 0, and the boot at 08:00 goes to the older one.
    ExpectHistory(Scan({Down(1, 18, 0), Down(1, 9, 0), Boot(1, 8, 0)}),
                  {{0, T(1, 18, 0), ""}, {T(1, 8, 0), T(1, 9, 0), ""}});
    // A 7035 record from the very second of the boot belongs to that boot.
    ExpectHistory(Scan({User(1, 8, 0, "U1"), Boot(1, 8, 0), User(1, 8, 0, "U2")}),
                  {{T(1, 8, 0), 0, "U2"}});
    // The earliest kept name of a session stays.
    ExpectHistory(Scan({User(1, 9, 0, "late"), User(1, 8, 5, "early"), Boot(1, 8, 0)}),
                  {{T(1, 8, 0), 0, "early"}});
    // Only the low 16 bits are the event code.
    ExpectHistory(Scan({{6006 + 0x80000000u, At(1, 18, 0), ""},
                        {6005 + 3 * 65536u, At(1, 8, 0), ""},
                        {6007, At(1, 7, 0), ""}}),
                  {{T(1, 8, 0), T(1, 18, 0), ""}});
    // A dropped name leaves even an empty history as it was.
    ExpectHistory(Scan({User(1, 9, 0, "N/A")}), {});
}

// The records of Windows Vista and later as a saved .evtx gives them, to the second.
uint32_t At(int day, int hour, int minute, int second) { return At(day, hour, minute) + second; }
// Needed where a case turns on seconds, such as a wake at 08:00:01 beside a boot record of
// 08:00:00.
TDateTime T(int day, int hour, int minute, int second) {
    return EventTime(At(day, hour, minute, second), 0);
}

/// "2024-03-09T08:00:00.5Z": the time as a saved .evtx writes a SleepTime or WakeTime.
std::string Iso(uint32_t stamp) {
    // The formatted text looks like 2024-03-09 08:00:00, so index 10 is the blank between date and
    // time that becomes the T. Expected boots and ends are whole seconds, so a scan has to drop
    // the added half second from them.
    return FormatDateTimeText(EventTime(stamp, 0), ':').replace(10, 1, "T") + ".5Z";
}
// Event data values are text, so numbers go in as decimal digits.
std::string Number(uint32_t n) { return std::to_string(n); }
/// Iso's times in ticks of 100 ns: whole seconds, and the half second it adds.
constexpr int64_t kTicks = 10'000'000, kHalf = kTicks / 2;

using Entry = ScriptedSource::Entry;
// Naming the source matters from here on: code 1 comes from both Power-Troubleshooter and
// Kernel-General below, with quite different meanings.
Entry EventLogBoot(uint32_t at) { return {6005, at, "", "EventLog"}; }
Entry EventLogShutdown(uint32_t at) { return {6006, at, "", "EventLog"}; }
// The cases use BootType 0 for a cold boot, 1 for Fast Startup and 2 for a resume from
// hibernation.
Entry KernelBoot(uint32_t at, int bootType) {
    return {27, at, "", "Microsoft-Windows-Kernel-Boot", {{"BootType", Number(bootType)}}};
}
// Written when the system goes down into a power state. In the cases target 4 is sleep, 5 is
// hibernation, and 6 with effective 5 is Fast Startup; target 4 with effective 5 is hybrid sleep
// and still counts as sleep.
Entry Entering(uint32_t at, int target, int effective) {
    return {42,
            at,
            "",
            "Microsoft-Windows-Kernel-Power",
            {{"TargetState", Number(target)}, {"EffectiveState", Number(effective)}}};
}
// Takes the two times as raw text, so a case can give a time outside the usable range or two times
// that differ by less than a second. The record's own stamp is separate from both, as it is
// written a little after the wake.
Entry Woken(uint32_t at, std::string sleep, std::string wake, int target, int effective) {
    return {1,
            at,
            "",
            "Microsoft-Windows-Power-Troubleshooter",
            {{"SleepTime", std::move(sleep)},
             {"WakeTime", std::move(wake)},
             {"TargetState", Number(target)},
             {"EffectiveState", Number(effective)}}};
}
// The usual form, for whole-second stamps. Iso adds half a second to both, so equal arguments
// still give two equal times, which the firmware cases depend on.
Entry Woken(uint32_t at, uint32_t sleep, uint32_t wake, int target, int effective) {
    return Woken(at, Iso(sleep), Iso(wake), target, effective);
}
/// Kernel-Power 107, whose time is written before the clock is corrected: it counts for nothing.
Entry Resumed(uint32_t at) { return {107, at, "", "Microsoft-Windows-Kernel-Power"}; }
// Says that the last run ended without a clean shutdown. It has no last-alive time, so a session
// ended by it alone has no end time.
Entry Unclean(uint32_t at) { return {41, at, "", "Microsoft-Windows-Kernel-Power"}; }
/// A 6008 whose data gives lastAlive as the UTC SYSTEMTIME, after a local one of no account.
Entry Unexpected(uint32_t at, std::optional<uint32_t> lastAlive) {
    // Without a last-alive time the record has no binary data at all, which differs from data
    // holding an unusable time; the cases cover both.
    Entry e{6008, at, "", "EventLog"};
    if (!lastAlive) return e;
    // The first 16 bytes fill the place of the local time with 0x11, so a reader that took the
    // wrong half would get year 0x1111 = 4369 instead of the expected one.
    std::vector<uint8_t> data(16, 0x11);
    const DateTimeFields t = DecodeDateTime(EventTime(*lastAlive, 0));
    // The eight fields of a SYSTEMTIME in order: year, month, day of week, day, hour, minute,
    // second, milliseconds. The day of week is left at 0, and the 678 milliseconds must not show
    // up in the expected end, which is a whole second.
    for (const int field : {t.year, t.month, 0, t.day, t.hour, t.minute, t.second, 678}) {
        // Each field is 16 bits with the low byte first: 2024 is 0x07E8 and goes in as E8 07.
        data.push_back(static_cast<uint8_t>(field & 0xFF));
        data.push_back(static_cast<uint8_t>(field >> 8));
    }
    e.binary = std::move(data);
    return e;
}
// Process and type vary by case, while the reason text and the account are fixed; the checks at
// the end of the transitions test rely on those fixed values, so change both together.
Entry Reason(uint32_t at, std::string process, std::string type) {
    return {1074,
            at,
            "",
            "User32",
            {{"param1", std::move(process)},
             {"param3", "Operating System: Service pack (Planned)"},
             {"param5", std::move(type)},
             {"param6", ""},
             {"param7", "NT AUTHORITY\\SYSTEM"}},
            std::nullopt,
            "S-1-5-18"};
}
/// A Kernel-General 1: the clock set from oldTime to newTime, to the 100 ns as Windows writes it.
Entry ClockSet(uint32_t at, std::string oldTime, std::string newTime) {
    // Takes raw text for times that Iso cannot write, such as the years 1601 and 9999 in the clock
    // cases.
    return {1,
            at,
            "",
            "Microsoft-Windows-Kernel-General",
            {{"NewTime", std::move(newTime)}, {"OldTime", std::move(oldTime)}, {"Reason", "1"}}};
}
// Both times gain the same half second, so it shows in the expected start and end values but
// cancels out of their differences.
Entry ClockSet(uint32_t at, uint32_t oldTime, uint32_t newTime) {
    return ClockSet(at, Iso(oldTime), Iso(newTime));
}
// Has no terminal session field, unlike SignIn further down; the sign-in rules have a case for a
// pair of records that both lack it.
Entry Logon(uint32_t at, std::string sid) {
    return {7001, at, "", "Microsoft-Windows-Winlogon", {{"UserSid", std::move(sid)}}};
}
Entry Logoff(uint32_t at, std::string sid) {
    return {7002, at, "", "Microsoft-Windows-Winlogon", {{"UserSid", std::move(sid)}}};
}
// These two must stay equal to the SIDs in Scan's account table, or the expected names anna and
// ben are not found.
constexpr char kAnna[] = "S-1-5-21-1-2-3-1001";
constexpr char kBen[] = "S-1-5-21-1-2-3-1002";

// One expected session. The defaults let a row stop after boot, shutdown and end, which then also
// demands no users, no last-alive time and no shutdown detail.
struct Transition {
    TDateTime boot, shutdown;
    SessionEnd end;
    std::vector<std::string> users = {};
    // Set when the end is not a recorded shutdown but the last moment the system was known to run,
    // taken from a 6008.
    bool lastAlive = false;
    const char* process = "";  ///< the 1074's process, empty for no detail
};

constexpr SessionEnd kUnknown = SessionEnd::Unknown, kShutdown = SessionEnd::Shutdown,
                     kFastStartup = SessionEnd::FastStartup, kHibernate = SessionEnd::Hibernate,
                     kSleep = SessionEnd::Sleep, kUnexpected = SessionEnd::Unexpected;

// Several records can describe one transition and must give one end and one start. In the Fast
// Startup case the 42 at 18:00:00 ends day 1, although the wake record puts the sleep at 17:59:48;
// the 27 and the wake record of day 2 share one boot at 08:00:00. In the Windows 10 hibernation
// the 27 says 08:00:00 and the wake 08:00:01, and the 27 gives the boot. With no 27, as on Windows
// 11, the boot is 08:00:01. The sleep time in a wake record serves when its 42 is absent.
TEST(PairingRules, EachTransitionIsOneEndAndOneStart) {
    const uint32_t boot = At(1, 8, 0, 0);  // the cold boot of the day before, in every case
    // For crashes, the record is found at the next boot but describes the session before it. The
    // 6008 at 08:00:30 on day 2 gives 15:20:51 on day 1 as the end of the older session, whether
    // it is read before or after the 6005. A last-alive time equal to or before that session's
    // boot is unusable: the end is still Unexpected, but its time stays 0. A 41 written eight
    // minutes before its 6005 likewise marks the session booted at 17:00 and not the one before
    // that.
    const struct {
        const char* what;
        // The firmware cases depend on record order and on closeness in time. A wake record at
        // 02:00:00 whose sleep and wake times are both 20:00:01, with a hibernation at 02:00:05,
        // is no wake: the session ends at the sleep of 20:00:00. With the same two times but a
        // hibernation five minutes later, at 14:05:00, it is a wake and makes a session from
        // 13:59:58. A wake with two distinct times, 12:00:01 and 14:00:00, stays a session even
        // though a hibernation follows 30 seconds after it.
        std::vector<Entry> newestFirst;
        // Newest first like the records. The process comes from the oldest 1074 near the end:
        // updater.exe at 16:59:00 wins over winlogon.exe at 16:59:01. One written a second after
        // the 6006 still names it, while late.exe at 22:00 is too far from the end at 19:00:10.
        // Users are listed oldest first without repeats, and a session with no logon takes them
        // from its logoffs.
        std::vector<Transition> sessions;
    } cases[] = {
        {"a cold boot writes its 27 beside its 6005, and a clean shutdown",
         {EventLogShutdown(At(1, 18, 0, 0)), Logon(At(1, 8, 1, 0), kAnna),
          KernelBoot(At(1, 7, 59, 50), 0), EventLogBoot(boot)},
         {{T(1, 8, 0, 0), T(1, 18, 0, 0), kShutdown, {"anna"}}}},
        {"Fast Startup on Windows 10: the 27 and the wake record of one boot",
         {Logon(At(2, 8, 0, 30), kAnna),
          Woken(At(2, 8, 0, 2), At(1, 17, 59, 48), At(2, 8, 0, 0), 6, 5),
          KernelBoot(At(2, 8, 0, 0), 1), Resumed(At(1, 18, 0, 3)), Entering(At(1, 18, 0, 0), 6, 5),
          EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown, {"anna"}}, {T(1, 8, 0, 0), T(1, 18, 0, 0), kFastStartup}}},
        {"hibernation on Windows 10: a resume (BootType 2) and its wake record",
         {Woken(At(2, 8, 0, 2), At(1, 17, 59, 48), At(2, 8, 0, 1), 5, 5),
          KernelBoot(At(2, 8, 0, 0), 2), Entering(At(1, 18, 0, 0), 5, 5), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 18, 0, 0), kHibernate}}},
        {"hibernation on Windows 11: the wake record alone gives the boot, never the 107",
         {Woken(At(2, 8, 0, 2), At(1, 17, 59, 48), At(2, 8, 0, 1), 5, 5), Resumed(At(1, 18, 0, 5)),
          Entering(At(1, 18, 0, 0), 5, 5), EventLogBoot(boot)},
         {{T(2, 8, 0, 1), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 18, 0, 0), kHibernate}}},
        {"sleep ends a session and the wake starts the next",
         {Logoff(At(1, 17, 0, 0), kAnna),
          Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), Logon(At(1, 11, 0, 0), kAnna), EventLogBoot(boot)},
         {{T(1, 13, 0, 0), 0, kUnknown, {"anna"}},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep, {"anna"}}}},
        {"without its 42, a wake record's sleep time ends the session",
         {Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 3), EventLogBoot(boot)},
         {{T(1, 13, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 12, 0, 1), kSleep}}},
        {"a sleep with no wake before the next was vetoed: the later one ends the session",
         {Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), Entering(At(1, 11, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(1, 13, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"sleep, a wake, then hibernation",
         {Woken(At(2, 8, 0, 2), At(1, 17, 59, 58), At(2, 8, 0, 0), 5, 5),
          Entering(At(1, 18, 0, 0), 5, 5),
          Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 13, 0, 0), T(1, 18, 0, 0), kHibernate},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"the firmware wakes a sleeping system only to hibernate it: no wake",
         {Woken(At(2, 8, 0, 2), At(2, 2, 0, 3), At(2, 8, 0, 0), 5, 5),
          Entering(At(2, 2, 0, 5), 5, 5),
          Woken(At(2, 2, 0, 0), At(1, 20, 0, 1), At(1, 20, 0, 1), 4, 4),
          Entering(At(1, 20, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 20, 0, 0), kSleep}}},
        {"the firmware's wake record may have no time that fits: its two values alike tell it",
         {Woken(At(2, 8, 0, 2), At(2, 2, 0, 3), At(2, 8, 0, 0), 5, 5),
          Entering(At(2, 2, 0, 5), 5, 5),
          Woken(At(2, 2, 0, 0), "1601-01-01T00:00:00.0000000Z", "1601-01-01T00:00:00.0000000Z", 4,
                4),
          Entering(At(1, 20, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 20, 0, 0), kSleep}}},
        {"a wake record with the same two times and no hibernation after it is a wake",
         {Woken(At(1, 13, 0, 2), At(1, 13, 0, 0), At(1, 13, 0, 0), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(1, 13, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        // A Windows 11 laptop: asleep at 13:50:58, the firmware wakes it at 16:52:26 only to
        // hibernate it, the 42 written before the wake record; the real wake comes days later.
        {"the firmware's hibernation with its wake record the newer: the sleep ends the session",
         {Woken(At(3, 9, 0, 2), At(1, 16, 52, 27), At(3, 9, 0, 0), 5, 5),
          Woken(At(1, 16, 52, 28), "2024-03-09T16:52:26.2970000Z", "2024-03-09T16:52:26.2970000Z",
                4, 4),
          Entering(At(1, 16, 52, 27), 5, 5), Entering(At(1, 13, 50, 58), 4, 4), EventLogBoot(boot)},
         {{T(3, 9, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 13, 50, 58), kSleep}}},
        {"the firmware's wake a millisecond before its sleep, in either order of its records",
         {Woken(At(3, 9, 0, 2), At(2, 16, 20, 30), At(3, 9, 0, 0), 5, 5),
          Entering(At(2, 16, 20, 30), 5, 5),
          Woken(At(2, 16, 20, 29), "2024-03-10T16:20:28.6129960Z", "2024-03-10T16:20:28.6119996Z",
                4, 4),
          Entering(At(2, 12, 0, 0), 4, 4),
          Woken(At(2, 8, 0, 2), At(1, 16, 20, 30), At(2, 8, 0, 0), 5, 5),
          Woken(At(1, 16, 20, 29), "2024-03-09T16:20:28.6129960Z", "2024-03-09T16:20:28.6119996Z",
                4, 4),
          Entering(At(1, 16, 20, 30), 5, 5), Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(3, 9, 0, 0), 0, kUnknown},
          {T(2, 8, 0, 0), T(2, 12, 0, 0), kSleep},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"a brief wake before its own sleep time with no hibernation near is a session",
         {Woken(At(2, 8, 0, 2), At(1, 14, 1, 0), At(2, 8, 0, 0), 4, 4),
          Entering(At(1, 14, 1, 0), 4, 4),
          Woken(At(1, 14, 0, 5), "2024-03-09T14:00:00.6129960Z", "2024-03-09T14:00:00.6119996Z", 0,
                0),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 14, 0, 0), T(1, 14, 1, 0), kSleep},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"a real wake followed within a minute by a hibernation stays a session",
         {Woken(At(2, 8, 0, 2), At(1, 14, 0, 30), At(2, 8, 0, 0), 5, 5),
          Entering(At(1, 14, 0, 30), 5, 5),
          Woken(At(1, 14, 0, 5), At(1, 12, 0, 1), At(1, 14, 0, 0), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 14, 0, 0), T(1, 14, 0, 30), kHibernate},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"a hibernation five minutes after a wake record of the same two times: that was a wake",
         {Woken(At(2, 8, 0, 2), At(1, 14, 5, 0), At(2, 8, 0, 0), 5, 5),
          Entering(At(1, 14, 5, 0), 5, 5),
          Woken(At(1, 14, 0, 0), At(1, 13, 59, 58), At(1, 13, 59, 58), 4, 4),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 13, 59, 58), T(1, 14, 5, 0), kHibernate},
          {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"hybrid sleep (TargetState 4, EffectiveState 5) is sleep, its wake a wake from memory",
         {Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 5),
          Entering(At(1, 12, 0, 0), 4, 5), EventLogBoot(boot)},
         {{T(1, 13, 0, 0), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 12, 0, 0), kSleep}}},
        {"a crash: the 6008 of the next boot gives the last moment known to run",
         {Unclean(At(2, 8, 0, 0)), EventLogBoot(At(2, 8, 0, 30)),
          Unexpected(At(2, 8, 0, 30), At(1, 15, 20, 51)), EventLogBoot(boot)},
         {{T(2, 8, 0, 30), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 15, 20, 51), kUnexpected, {}, true}}},
        {"a crash with its 6008 read before the 6005",
         {Unexpected(At(2, 8, 0, 30), At(1, 15, 20, 51)), EventLogBoot(At(2, 8, 0, 30)),
          EventLogBoot(boot)},
         {{T(2, 8, 0, 30), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 15, 20, 51), kUnexpected, {}, true}}},
        {"a crash without a 6008: the 41 alone says so, with no time",
         {EventLogBoot(At(2, 8, 0, 30)), Unclean(At(2, 8, 0, 0)), EventLogBoot(boot)},
         {{T(2, 8, 0, 30), 0, kUnknown}, {T(1, 8, 0, 0), 0, kUnexpected}}},
        {"a 6008 whose last-alive time is its session's boot tells no time",
         {EventLogBoot(At(2, 8, 0, 30)), Unexpected(At(2, 8, 0, 30), boot), EventLogBoot(boot)},
         {{T(2, 8, 0, 30), 0, kUnknown}, {T(1, 8, 0, 0), 0, kUnexpected}}},
        {"two 6008s of one boot: the one with a time gives it, and one end",
         {EventLogBoot(At(2, 8, 0, 30)), Unexpected(At(2, 8, 0, 31), std::nullopt),
          Unexpected(At(2, 8, 0, 30), At(1, 15, 20, 51)), EventLogBoot(boot)},
         {{T(2, 8, 0, 30), 0, kUnknown}, {T(1, 8, 0, 0), T(1, 15, 20, 51), kUnexpected, {}, true}}},
        {"a 41 written eight minutes before its 6005, as a slow start of the kernel writes it",
         {EventLogBoot(At(2, 8, 8, 0)), Unclean(At(2, 8, 0, 0)), EventLogBoot(At(1, 17, 0, 0)),
          EventLogBoot(boot)},
         {{T(2, 8, 8, 0), 0, kUnknown},
          {T(1, 17, 0, 0), 0, kUnexpected},
          {T(1, 8, 0, 0), 0, kUnknown}}},
        {"a 41 two minutes before its 6005 ends the session before it unexpectedly",
         {EventLogBoot(At(2, 8, 2, 0)), Unclean(At(2, 8, 0, 0)), EventLogBoot(boot)},
         {{T(2, 8, 2, 0), 0, kUnknown}, {T(1, 8, 0, 0), 0, kUnexpected}}},
        {"a last-alive time from before the boot, or none, leaves the session without an end time",
         {EventLogBoot(At(3, 8, 0, 30)), Unexpected(At(3, 8, 0, 30), std::nullopt),
          EventLogBoot(At(2, 8, 0, 30)), Unexpected(At(2, 8, 0, 30), At(1, 7, 0, 0)),
          EventLogBoot(boot)},
         {{T(3, 8, 0, 30), 0, kUnknown},
          {T(2, 8, 0, 30), 0, kUnexpected},
          {T(1, 8, 0, 0), 0, kUnexpected}}},
        {"a restart by Windows Update: the 1074 before its 6006, and one read before its end",
         {EventLogBoot(At(2, 3, 1, 0)),
          Reason(At(2, 3, 0, 21), "C:\\MoUsoCoreWorker.exe (PC)", "restart"),
          EventLogShutdown(At(2, 3, 0, 20)), EventLogBoot(At(1, 20, 0, 0)),
          EventLogShutdown(At(1, 19, 0, 0)),
          Reason(At(1, 18, 59, 50), "C:\\MoUsoCoreWorker.exe (PC)", "restart"), EventLogBoot(boot)},
         {{T(2, 3, 1, 0), 0, kUnknown},
          {T(1, 20, 0, 0), T(2, 3, 0, 20), kShutdown, {}, false, "C:\\MoUsoCoreWorker.exe (PC)"},
          {T(1, 8, 0, 0), T(1, 19, 0, 0), kShutdown, {}, false, "C:\\MoUsoCoreWorker.exe (PC)"}}},
        {"of the 1074s of one end, the oldest, the request, names it",
         {EventLogBoot(At(2, 8, 0, 0)), Reason(At(1, 19, 0, 12), "winlogon.exe", "restart"),
          Reason(At(1, 19, 0, 11), "updater.exe", "restart"), EventLogShutdown(At(1, 19, 0, 10)),
          EventLogBoot(At(1, 18, 0, 0)), EventLogShutdown(At(1, 17, 0, 0)),
          Reason(At(1, 16, 59, 1), "winlogon.exe", "restart"),
          Reason(At(1, 16, 59, 0), "updater.exe", "restart"), EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 18, 0, 0), T(1, 19, 0, 10), kShutdown, {}, false, "updater.exe"},
          {T(1, 8, 0, 0), T(1, 17, 0, 0), kShutdown, {}, false, "updater.exe"}}},
        {"a 1074 just after its 6006 names it, one hours newer does not",
         {EventLogBoot(At(2, 8, 0, 0)), Reason(At(1, 22, 0, 0), "late.exe", "restart"),
          EventLogShutdown(At(1, 19, 0, 10)), EventLogBoot(At(1, 18, 0, 0)),
          Reason(At(1, 17, 0, 1), "updater.exe", "restart"), EventLogShutdown(At(1, 17, 0, 0)),
          EventLogBoot(boot)},
         {{T(2, 8, 0, 0), 0, kUnknown},
          {T(1, 18, 0, 0), T(1, 19, 0, 10), kShutdown},
          {T(1, 8, 0, 0), T(1, 17, 0, 0), kShutdown, {}, false, "updater.exe"}}},
        {"two users, and a second logon of the first, oldest first without repeats",
         {Logoff(At(1, 17, 0, 0), kBen), Logon(At(1, 12, 0, 0), kAnna),
          Logon(At(1, 10, 0, 0), kBen), Logon(At(1, 8, 1, 0), kAnna), EventLogBoot(boot)},
         {{T(1, 8, 0, 0), 0, kUnknown, {"anna", "ben"}}}},
        {"a session with no logon names the users of its logoffs",
         {Logoff(At(1, 17, 0, 0), kBen), Logoff(At(1, 12, 0, 0), kAnna), KernelBoot(boot, 2)},
         {{T(1, 8, 0, 0), 0, kUnknown, {"anna", "ben"}}}},
    };
    for (const auto& c : cases) {
        // Adds the case's description to failure messages, since the checks below are shared by
        // the whole table.
        SCOPED_TRACE(c.what);
        const TSessionList history = Scan(c.newestFirst);
        // A wrong count has to stop here, as the loop below indexes both lists. An ASSERT leaves
        // the whole test, so later cases do not run after it fails.
        ASSERT_EQ(history.count(), c.sessions.size());
        for (std::size_t i = 0; i < c.sessions.size(); ++i) {
            SCOPED_TRACE(i);
            const TVantorData& session = history[i];
            const Transition& expected = c.sessions[i];
            // Comparing the text limits the check to whole seconds and prints a readable time on
            // failure. The end time below is compared exactly.
            EXPECT_EQ(FormatDateTimeText(session.BootTime, ':'),
                      FormatDateTimeText(expected.boot, ':'));
            EXPECT_EQ(session.ShutdownTime, expected.shutdown);
            EXPECT_EQ(session.End, expected.end);
            EXPECT_EQ(session.ShutdownIsLastAlive, expected.lastAlive);
            // Names alone are compared, in order, so both a repeat and a wrong order fail.
            std::vector<std::string> users;
            for (const SessionUser& user : session.Users) users.push_back(user.name);
            EXPECT_EQ(users, expected.users);
            // UserName repeats the oldest entry of Users, or is empty if there is none.
            EXPECT_EQ(session.UserName, users.empty() ? "" : users.front());
            // A missing detail is treated as an empty process name, matching the default in
            // Transition.
            EXPECT_EQ(session.Detail ? session.Detail->process : "", expected.process);
            if (session.Detail) {
                // The record names NT AUTHORITY\SYSTEM, while the session is expected to show the
                // bare account name.
                EXPECT_EQ(session.Detail->user, "SYSTEM");
                EXPECT_EQ(session.Detail->type, "restart");
                EXPECT_EQ(session.Detail->reason, "Operating System: Service pack (Planned)");
            }
        }
    }
}

// Expected values are in ticks of 100 ns. For the paused machine the clock goes from day 2 09:00
// to day 3 08:00, then from day 4 09:00 to day 12 08:00. The stretch between is day 3 08:00 to day
// 4 09:00, 25 hours, and the shift is 23 + 191 = 214 hours. When the second change starts at 11:00
// but the first ended at 12:00, that stretch would be minus one hour and is kept as 0, while the
// count is still 2.
TEST(PairingRules, AClockChangeBelongsToTheSessionAmongWhoseRecordsItLies) {
    const uint32_t boot = At(1, 8, 0, 0);
    // A virtual machine restored from a snapshot: its clock jumps 196 days inside one session.
    const uint32_t jumped = At(197, 8, 2, 0);
    const struct {
        const char* what;
        std::vector<Entry> newestFirst;
        // An empty entry demands that the session has no clock data at all, as for a change that
        // lies between two sessions or has a time outside the usable range.
        std::vector<std::optional<ClockChanges>> clocks;  ///< each session's, newest first
    } cases[] = {
        {"a jump forward inside a session",
         {EventLogShutdown(jumped + 120), ClockSet(jumped, At(1, 8, 2, 0), jumped),
          EventLogBoot(boot)},
         {ClockChanges{1, kTicks * At(1, 8, 2, 0) + kHalf, kTicks * jumped + kHalf,
                       kTicks * jumped + kHalf, 0, kTicks * (jumped - At(1, 8, 2, 0))}}},
        {"a paused machine set forward twice: the stretch between the two is kept",
         {EventLogShutdown(At(12, 9, 0, 0)),
          ClockSet(At(12, 8, 0, 0), At(4, 9, 0, 0), At(12, 8, 0, 0)),
          ClockSet(At(3, 8, 0, 0), At(2, 9, 0, 0), At(3, 8, 0, 0)), EventLogBoot(boot)},
         {ClockChanges{
             2, kTicks * At(2, 9, 0, 0) + kHalf, kTicks * At(3, 8, 0, 0) + kHalf,
             kTicks * At(12, 8, 0, 0) + kHalf, kTicks * (At(4, 9, 0, 0) - At(3, 8, 0, 0)),
             kTicks * (At(12, 8, 0, 0) - At(4, 9, 0, 0) + At(3, 8, 0, 0) - At(2, 9, 0, 0))}}},
        {"set back between two changes: that stretch runs backwards and counts as none",
         {EventLogShutdown(At(1, 12, 0, 0)),
          ClockSet(At(1, 11, 0, 0), At(1, 11, 0, 0), At(1, 11, 0, 0)),
          ClockSet(At(1, 12, 0, 0), At(1, 10, 0, 0), At(1, 12, 0, 0)), EventLogBoot(boot)},
         {ClockChanges{2, kTicks * At(1, 10, 0, 0) + kHalf, kTicks * At(1, 12, 0, 0) + kHalf,
                       kTicks * At(1, 11, 0, 0) + kHalf, 0, kTicks * 2 * 3600}}},
        {"a change after a boot in the log's order lies between sessions, as one between a wake "
         "record and its sleep",
         {EventLogBoot(At(2, 8, 0, 0)), ClockSet(At(2, 7, 59, 0), At(2, 7, 0, 0), At(2, 7, 59, 0)),
          Woken(At(1, 13, 0, 2), At(1, 12, 0, 1), At(1, 13, 0, 0), 4, 4),
          ClockSet(At(1, 13, 0, 1), At(1, 12, 0, 2), At(1, 13, 0, 1)),
          Entering(At(1, 12, 0, 0), 4, 4), EventLogBoot(boot)},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"a change from or to a time no record can have is none",
         {EventLogShutdown(At(1, 18, 0, 0)),
          ClockSet(At(1, 9, 0, 0), "1601-01-01T00:00:00.0000000Z", Iso(At(1, 9, 0, 0))),
          ClockSet(At(1, 8, 30, 0), Iso(At(1, 8, 30, 0)), "9999-12-31T23:59:59.0000000Z"),
          EventLogBoot(boot)},
         {std::nullopt}},
        {"the newest session, still running, keeps its own",
         {ClockSet(At(2, 9, 0, 0), At(2, 9, 0, 0), At(2, 10, 0, 0)), EventLogBoot(At(2, 8, 0, 0)),
          EventLogShutdown(At(1, 18, 0, 0)), EventLogBoot(boot)},
         {ClockChanges{1, kTicks * At(2, 9, 0, 0) + kHalf, kTicks * At(2, 10, 0, 0) + kHalf,
                       kTicks * At(2, 10, 0, 0) + kHalf, 0, kTicks * 3600},
          std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TSessionList history = Scan(c.newestFirst);
        ASSERT_EQ(history.count(), c.clocks.size());
        for (std::size_t i = 0; i < c.clocks.size(); ++i) {
            SCOPED_TRACE(i);
            // Both sides must agree on having a value before either is read; the next line then
            // skips the sessions where both are empty.
            ASSERT_EQ(history[i].Clock.has_value(), c.clocks[i].has_value());
            if (!c.clocks[i]) continue;
            const ClockChanges& got = *history[i].Clock;
            const ClockChanges& want = *c.clocks[i];
            EXPECT_EQ(got.count, want.count);
            // The old and new times of the oldest change, with the new time of the newest, frame
            // the changes; for a single change the two new times are equal.
            EXPECT_EQ(got.oldestOld, want.oldestOld);
            EXPECT_EQ(got.oldestNew, want.oldestNew);
            EXPECT_EQ(got.newestNew, want.newestNew);
            EXPECT_EQ(got.between, want.between);
            EXPECT_EQ(got.shift, want.shift);
        }
    }
}

// Seventy names go into one session and the 64 oldest, U0 to U63, must remain. As records arrive
// newest first, the scan has to give up names it already holds, U64 to U69, to make room for older
// ones.
TEST(PairingRules, ASessionKeepsItsOldestUsersUpToSixtyFour) {
    std::vector<ScriptedSource::Entry> newestFirst;
    // The minute is i % 60, so U60 to U69 have the same stamps as U0 to U9. The expected order
    // therefore follows the place in the log and not the stamps.
    for (int i = 69; i >= 0; --i)
        newestFirst.push_back(User(1, 9, i % 60, "U" + std::to_string(i)));
    newestFirst.push_back(User(1, 8, 59, "U0"));  // a repeat moves to where it was first seen
    newestFirst.push_back(Boot(1, 8, 0));
    const TSessionList history = Scan(newestFirst);
    // The records hold one boot and no shutdown, so the names must gather in a single session that
    // is still open at its newer end.
    ASSERT_EQ(history.count(), 1u);
    ASSERT_EQ(history[0].Users.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(history[0].Users[i].name, "U" + std::to_string(i));
    // The session's main name has to survive the cap, since the oldest user is the last one read.
    EXPECT_EQ(history[0].UserName, "U0");
}

// The terminal session number is what pairs a sign-in with its sign-out, so that one account can
// be signed in twice at once.
Entry SignIn(uint32_t at, std::string sid, std::string terminalSession) {
    return {7001,
            at,
            "",
            "Microsoft-Windows-Winlogon",
            {{"TSId", std::move(terminalSession)}, {"UserSid", std::move(sid)}}};
}
Entry SignOut(uint32_t at, std::string sid, std::string terminalSession) {
    return {7002,
            at,
            "",
            "Microsoft-Windows-Winlogon",
            {{"TSId", std::move(terminalSession)}, {"UserSid", std::move(sid)}}};
}

/// One account's signed-in stretches in one session, as the scan gives them.
struct SignedIn {
    std::string name;
    std::vector<std::pair<uint32_t, uint32_t>> stretches;
    // Set when the account was signed in for a time that cannot be told; it may stand beside known
    // stretches or without any.
    bool unknown = false;
};

// Copies the scan's result into plain pairs and strings, which can be compared with the tables
// field by field.
std::vector<SignedIn> SignedInOf(const TVantorData& session) {
    std::vector<SignedIn> out;
    for (const AccountSignIns& account : session.SignIns) {
        // The reference is into a vector that grows on the next round, so it must not be kept
        // beyond this one.
        SignedIn& in = out.emplace_back(SignedIn{account.name, {}, account.unknown});
        for (const SignedInStretch& s : account.stretches) in.stretches.emplace_back(s.from, s.to);
    }
    return out;
}

// A sign-in counts only while the computer runs. Signed in at 08:10, asleep from 12:00 to 13:00
// and signed out at 15:00, anna gets 08:10 to 12:00 in one session and 13:00 to 15:00 in the next.
// With two sleeps, the session between them is covered whole although it has no sign-in record.
// Overlaps are joined: 08:10 to 10:00 in terminal session 1 and 09:00 to 11:00 in 2 give 08:10 to
// 11:00.
TEST(SignInRules, PairEachSignInWithItsSignOutWithinItsSession) {
    const uint32_t boot = At(1, 8, 0, 0), down = At(1, 12, 0, 0);
    const uint32_t t810 = At(1, 8, 10, 0), t9 = At(1, 9, 0, 0), t10 = At(1, 10, 0, 0),
                   t11 = At(1, 11, 0, 0);
    // A lost sign-out is closed at the session's end or last-alive time. Where there is no such
    // time, in a running session or a crash without one, or where the sign-in itself is missing,
    // the account is kept with no stretch and marked unknown. In the cold boot case ben comes
    // before anna because his oldest record, at 08:10, precedes her sign-out at 10:00.
    struct Case {
        const char* what;
        std::vector<Entry> newestFirst;
        std::vector<std::vector<SignedIn>> sessions;  ///< newest first
    };
    const Case cases[] = {
        {"two accounts interleaved",
         {EventLogShutdown(down), SignOut(t11, kAnna, "1"), SignIn(t10, kAnna, "1"),
          SignOut(t10, kBen, "1"), SignIn(t9, kBen, "1"), SignOut(t9, kAnna, "1"),
          SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{t810, t9}, {t10, t11}}}, {"ben", {{t9, t10}}}}}},
        {"fast user switching: each of two terminal sessions at once counts",
         {EventLogShutdown(down), SignOut(t11, kAnna, "1"), SignOut(t10, kBen, "2"),
          SignIn(t9, kBen, "2"), SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{t810, t11}}}, {"ben", {{t9, t10}}}}}},
        {"one account in two terminal sessions at once counts once",
         {EventLogShutdown(down), SignOut(t11, kAnna, "2"), SignOut(t10, kAnna, "1"),
          SignIn(t9, kAnna, "2"), SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{t810, t11}}}}}},
        {"a sign-in whose sign-out is lost lasts to its session's end",
         {EventLogShutdown(down), SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{t810, down}}}}}},
        {"a sign-in across a sleep counts before and after it, not during",
         {EventLogShutdown(At(1, 16, 0, 0)), SignOut(At(1, 15, 0, 0), kAnna, "1"),
          Woken(At(1, 13, 0, 5), At(1, 12, 0, 0), At(1, 13, 0, 0), 4, 4), Entering(down, 4, 4),
          SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{At(1, 13, 0, 0), At(1, 15, 0, 0)}}}}, {{"anna", {{t810, down}}}}}},
        {"a sign-in across two sleeps counts in the session between them whole",
         {EventLogShutdown(At(1, 20, 0, 0)), SignOut(At(1, 19, 0, 0), kAnna, "1"),
          Woken(At(1, 18, 0, 5), At(1, 17, 0, 0), At(1, 18, 0, 0), 4, 4),
          Entering(At(1, 17, 0, 0), 4, 4),
          Woken(At(1, 13, 0, 5), At(1, 12, 0, 0), At(1, 13, 0, 0), 4, 4), Entering(down, 4, 4),
          SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {{At(1, 18, 0, 0), At(1, 19, 0, 0)}}}},
          {{"anna", {{At(1, 13, 0, 0), At(1, 17, 0, 0)}}}},
          {{"anna", {{t810, down}}}}}},
        {"a sign-in at a crash ends at the last-alive time",
         {EventLogBoot(At(2, 8, 0, 0)), Unexpected(At(2, 8, 0, 30), At(1, 11, 30, 0)),
          SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{}, {{"anna", {{t810, At(1, 11, 30, 0)}}}}}},
        {"a sign-in at a crash without a last-alive time is of unknown length",
         {Unclean(At(2, 8, 0, 1)), EventLogBoot(At(2, 8, 0, 0)), SignOut(t10, kBen, "2"),
          SignIn(t9, kBen, "2"), SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{}, {{"anna", {}, true}, {"ben", {{t9, t10}}}}}},
        {"a sign-out whose sign-in lies before a cold boot is not counted",
         {EventLogShutdown(down), SignOut(t10, kAnna, "1"), SignOut(t9, kBen, "2"),
          SignIn(t810, kBen, "2"), EventLogBoot(boot)},
         {{{"ben", {{t810, t9}}}, {"anna", {}, true}}}},
        {"a sign-out whose sign-in lies before the log's oldest record is not counted",
         {EventLogShutdown(down), SignOut(t10, kAnna, "1")},
         {{{"anna", {}, true}}}},
        {"a sign-in of the running session is of unknown length",
         {SignIn(t810, kAnna, "1"), EventLogBoot(boot)},
         {{{"anna", {}, true}}}},
        {"a service account's sign-ins are dropped",
         {EventLogShutdown(down), SignOut(t10, "S-1-5-18", "0"), SignIn(t9, "S-1-5-18", "0"),
          EventLogBoot(boot)},
         {{}}},
        {"a sign-in without its terminal session pairs with a sign-out without one",
         {EventLogShutdown(down), Logoff(t10, kAnna), Logon(t9, kAnna), EventLogBoot(boot)},
         {{{"anna", {{t9, t10}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TSessionList history = Scan(c.newestFirst);
        // The next loop indexes both lists, so a wrong number of sessions has to end the test
        // here.
        ASSERT_EQ(history.count(), c.sessions.size());
        for (std::size_t i = 0; i < c.sessions.size(); ++i) {
            SCOPED_TRACE(i);
            const std::vector<SignedIn> got = SignedInOf(history[i]);
            const std::vector<SignedIn>& want = c.sessions[i];
            // An account too many counts as a failure as well, which is how the dropped service
            // account is checked: its session expects an empty list.
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t a = 0; a < want.size(); ++a) {
                EXPECT_EQ(got[a].name, want[a].name);
                EXPECT_EQ(got[a].stretches, want[a].stretches);
                EXPECT_EQ(got[a].unknown, want[a].unknown);
            }
        }
    }
}

// Both caps must hold without losing what matters: the long list is anna's, and it is read after a
// hundred other accounts have already come in.
TEST(SignInRules, EndlessSignInsOfOneSessionStayWithinTheirCaps) {
    // Thousands of short sign-ins of one account and sign-outs of a hundred more.
    std::vector<Entry> newestFirst = {EventLogShutdown(At(3, 8, 0, 0))};
    // A hundred accounts with a sign-out and no sign-in. Their SIDs are not in Scan's table, so
    // they also show that an account without a known name takes up a place.
    for (int i = 0; i < 100; ++i) {
        newestFirst.push_back(SignOut(At(2, 20, 0, i), "S-1-5-21-9-" + std::to_string(i), "1"));
    }
    const uint32_t first = At(1, 8, 0, 0);
    constexpr int kSignIns = 3000;
    // Runs downwards and adds the sign-out before its sign-in to keep the log newest first. Each
    // pair lasts 10 seconds, starts 20 seconds after the last one and has its own terminal session
    // number, so no two sign-ins overlap or touch.
    for (int i = kSignIns - 1; i >= 0; --i) {
        const uint32_t at = first + static_cast<uint32_t>(i) * 20;
        newestFirst.push_back(SignOut(at + 10, kAnna, std::to_string(i)));
        newestFirst.push_back(SignIn(at, kAnna, std::to_string(i)));
    }
    newestFirst.push_back(EventLogBoot(At(1, 7, 0, 0)));
    const TSessionList history = Scan(newestFirst);
    ASSERT_EQ(history.count(), 1u);
    const auto& signIns = history[0].SignIns;
    // There are 101 accounts in the log, and the list must end exactly at its cap.
    ASSERT_EQ(signIns.size(), SignInLedger::kMaxAccounts);
    // Her records are the oldest, so she comes first and must not be the one the cap drops.
    ASSERT_EQ(signIns[0].name, "anna");
    const auto& stretches = signIns[0].stretches;
    ASSERT_LE(stretches.size(), SignInLedger::kMaxStretches);
    // Joined past the cap, the stretches still span the sign-ins and cover each of them.
    EXPECT_EQ(stretches.front().from, first);
    // The last sign-in starts 2999 * 20 = 59980 seconds after the first and ends 10 later, at
    // 59990.
    EXPECT_EQ(stretches.back().to, first + (kSignIns - 1) * 20 + 10);
    int64_t seconds = 0;
    // Widened to 64 bits before subtracting, so a stretch that ended before it began would lower
    // the sum instead of wrapping to a huge number.
    for (const SignedInStretch& s : stretches) seconds += int64_t{s.to} - s.from;
    // The sign-ins add up to 3000 * 10 = 30000 seconds. Joining two stretches also takes in the
    // gap between them, so the sum may be larger but not smaller.
    EXPECT_GE(seconds, int64_t{kSignIns} * 10);
}

// A source that fails midway keeps the sessions read so far, in contrast to running out of memory,
// which keeps nothing.
TEST(ScanEventLog, KeepsWhatWasReadWhenTheSourceFailsOrCannotOpen) {
    TSessionList history;
    // The leftover record shows that a scan empties the list it is given even when the log does
    // not open.
    history.append().UserName = "stale";
    ScriptedSource closed({Boot(1, 8, 0)}, /*opens=*/false);
    ScanOutcome outcome = ScanEventLog(closed, LocalTimeRule::Fixed(0), history);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.problem, ReadProblems{SystemErrorProblem(ProblemCode::CannotOpen, ENOENT)});
    EXPECT_TRUE(history.empty());

    // Both records are delivered before the failure, so they still form a full session; it is the
    // outcome that says the reading was cut short.
    ScriptedSource failing({Down(1, 18, 0), Boot(1, 8, 0)}, true, /*failsAtEnd=*/true);
    outcome = ScanEventLog(failing, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.problem, ReadProblems{{ProblemCode::ReadingStopped}});
    ExpectHistory(history, {{T(1, 8, 0), T(1, 18, 0), ""}});
}

TEST(ScanEventLog, EndsWithOutOfMemoryWhereverAnAllocationFailsAndKeepsNothing) {
    /// Throws std::bad_alloc from Open, or from ReadOlder once it has given records.
    class ExhaustedSource : public ScriptedSource {
      public:
        // A negative throwAfter fails in Open; from 0 up it is the number of records handed out
        // before a read fails.
        ExhaustedSource(std::vector<Entry> entries, int throwAfter)
            : ScriptedSource(std::move(entries)), throwAfter_(throwAfter) {}
        bool Open() override {
            if (throwAfter_ < 0) throw std::bad_alloc();
            return ScriptedSource::Open();
        }
        ReadStatus ReadOlder(LogEvent& record) override {
            // Counts before comparing: with throwAfter 2 the first two reads pass and the third
            // throws.
            if (reads_++ == throwAfter_) throw std::bad_alloc();
            return ScriptedSource::ReadOlder(record);
        }

      private:
        int throwAfter_, reads_ = 0;
    };
    const struct {
        const char* what;
        int throwAfter;
        // Stays false if Open itself throws and is true once the log was open, even if no record
        // was read.
        bool opened;
    } cases[] = {
        {"in opening", -1, false},
        {"at the first record", 0, true},
        {"after a session was read", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With two records given before the failure, the shutdown and boot of day 2 already make a
        // complete session, and that one must be discarded as well.
        ExhaustedSource source({Down(2, 18, 0), Boot(2, 8, 0), Down(1, 18, 0), Boot(1, 8, 0)},
                               c.throwAfter);
        TSessionList history;
        const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
        EXPECT_EQ(outcome.opened, c.opened);
        EXPECT_FALSE(outcome.complete);
        EXPECT_TRUE(outcome.outOfMemory);
        EXPECT_EQ(outcome.problem, ReadProblems{{ProblemCode::OutOfMemory}});
        // The one problem reported is the lack of memory, with no further remark beside it.
        EXPECT_TRUE(outcome.remark.empty());
        EXPECT_TRUE(history.empty());
    }
}

// The record whose read saw the flag raised is still used. Cancelled during the third read, the
// scan has the session of day 2 and the shutdown of day 1, so it returns two sessions, the older
// without a boot. The uncancelled run makes five reads for four records, since the last one finds
// the end of the log.
TEST(ScanEventLog, StopsAtTheNextRecordOnceCancelledAndTellsWhenTheLogOpened) {
    /// Raises the flag once it has given cancelAfter records.
    class CancellingSource : public ScriptedSource {
      public:
        CancellingSource(std::vector<Entry> entries, int cancelAfter, bool opens)
            : ScriptedSource(std::move(entries), opens), cancelAfter_(cancelAfter) {
            // The scan's source watches this flag through a pointer, so the flag is a member and
            // lives as long as the source.
            SetCancel(&cancel_);
        }
        ReadStatus ReadOlder(LogEvent& record) override {
            ++reads;
            // Raised before the record is fetched, which puts the cancel in the middle of that
            // read: with cancelAfter 2 it happens in the third.
            if (reads > cancelAfter_) cancel_ = true;
            return ScriptedSource::ReadOlder(record);
        }
        int reads = 0;

      private:
        std::atomic<bool> cancel_{false};
        int cancelAfter_;
    };
    const std::vector<ScriptedSource::Entry> log = {Down(2, 18, 0), Boot(2, 8, 0), Down(1, 18, 0),
                                                    Boot(1, 8, 0)};
    const struct {
        const char* what;
        int cancelAfter;
        bool opens;
        // The callback is expected once for a log that opens, even if it is cancelled on its first
        // read, and not at all for one that does not.
        int reads, sessions, openedCalls;
        bool complete;
    } cases[] = {
        {"never cancelled", 99, true, 5, 2, 1, true},
        {"cancelled during the third read", 2, true, 3, 2, 1, false},
        {"cancelled during the first read", 0, true, 1, 1, 1, false},
        {"a log that does not open", 99, false, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The log is copied for every case, because the source takes its entries by value.
        CancellingSource source(log, c.cancelAfter, c.opens);
        TSessionList history;
        int openedCalls = 0;
        const ScanOutcome outcome =
            ScanEventLog(source, LocalTimeRule::Fixed(0), history, [&] { ++openedCalls; });
        EXPECT_EQ(source.reads, c.reads) << c.what;
        EXPECT_EQ(static_cast<int>(history.count()), c.sessions) << c.what;
        EXPECT_EQ(openedCalls, c.openedCalls) << c.what;
        EXPECT_EQ(outcome.opened, c.opens) << c.what;
        EXPECT_EQ(outcome.complete, c.complete) << c.what;
    }
}

// A fixed rule knows no daylight saving, so January and July shift by the same amount. The stamp
// 1200000000 is 2008-01-10 21:20 UTC; 480 minutes make it 05:20 the next day, and -300 make it
// 16:20.
TEST(ScanEventLog, AFixedOffsetShiftsEveryRecordAlike) {
    const struct {
        int32_t minutes;
        const char *january, *july;
    } cases[] = {
        {480, "2008-01-11 05:20:00", "2008-07-11 05:20:00"},
        {-300, "2008-01-10 16:20:00", "2008-07-10 16:20:00"},
        {345, "2008-01-11 03:05:00", "2008-07-11 03:05:00"},
        {0, "2008-01-10 21:20:00", "2008-07-10 21:20:00"},
    };
    // 182 days are whole days, so both stamps have the same UTC time of day, and a difference
    // between the two columns could only come from the offset.
    constexpr uint32_t kJanuary = 1200000000, kJuly = kJanuary + 182 * 86400;
    for (const auto& c : cases) {
        ScriptedSource source({{6006, kJuly, ""}, {6005, kJanuary, ""}});
        TSessionList history;
        ScanEventLog(source, LocalTimeRule::Fixed(c.minutes), history);
        ASSERT_EQ(history.count(), 1u);
        EXPECT_EQ(FormatDateTimeText(history[0].BootTime, ':'), c.january) << c.minutes;
        EXPECT_EQ(FormatDateTimeText(history[0].ShutdownTime, ':'), c.july) << c.minutes;
        // The rule takes minutes but the session stores seconds: 480 becomes 28800.
        EXPECT_EQ(history[0].BootOffsetSeconds, c.minutes * 60);
        EXPECT_EQ(history[0].ShutdownOffsetSeconds, c.minutes * 60);
    }
}

// A new record has to start out blank, because a scan leaves a field at 0 or empty where the log
// tells nothing.
TEST(SessionList, AppendsBlankRecordsAndRemovesTheLast) {
    TSessionList list;
    TVantorData& r = list.append();
    EXPECT_EQ(r.BootTime, 0);
    EXPECT_EQ(r.ShutdownTime, 0);
    EXPECT_EQ(r.RunSeconds, 0);
    EXPECT_EQ(r.BootOffsetSeconds, 0);
    EXPECT_EQ(r.ShutdownOffsetSeconds, 0);
    EXPECT_TRUE(r.Status.empty() && r.UserName.empty());
    // Both 0 and 1.0 mean no time. The smallest stamp, 0, moved back by a large offset must still
    // count as set, so that no real record is taken for a missing one.
    EXPECT_FALSE(IsTimeSet(0.0));
    EXPECT_FALSE(IsTimeSet(1.0));
    EXPECT_TRUE(IsTimeSet(EventTime(0, -1440)));
    // From here r refers to a record that is gone and must not be used again.
    list.removeLast();
    EXPECT_TRUE(list.empty());
}

}  // namespace
