#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/logs/event_source.h"
#include "history/session_history.h"

/// What a record is to the pairing rules.
enum class SessionEvent {
    None,            ///< nothing: it changes no session
    Boot,            ///< 6005: a boot time
    Shutdown,        ///< 6006: a clean-shutdown time
    TransitionBoot,  ///< Kernel-Boot 27 of a Fast Startup or a resume from hibernation
    PowerEntry,      ///< Kernel-Power 42 into sleep or hibernation: the end of a session
    PowerWake,       ///< Power-Troubleshooter 1: back from sleep or hibernation
    Unexpected,      ///< 6008: the shutdown before this boot was unexpected, with its time
    Unclean,         ///< Kernel-Power 41: the same, without a time
    ShutdownReason,  ///< User32 1074: who shut down or restarted, and why
    ServiceUser,     ///< 7035: its record's user is the session's user
    Logon,           ///< Winlogon 7001: its UserSid is the session's user, as for 7035
    Logoff,          ///< Winlogon 7002: its UserSid is the user of a session with no logon
    SleepStart,      ///< the journal's systemd-sleep goes to sleep: an end, as a 42 is
    SleepReturn,     ///< the journal's systemd-sleep is back: a start, as a wake record is
    ClockChange,     ///< Kernel-General 1: the system time was changed while the system ran
    LoginLogout,     ///< a login log's logout: the end of a login on its terminal
};

/// What event is, by its event code and provider: 6005, 6006, 6008, 1074 and 7035 whichever
/// source wrote them; a Kernel-Boot 27 of a Fast Startup or a resume from hibernation (BootType
/// 1 or 2), since neither writes a 6005; a Kernel-Power 42 into sleep or hibernation
/// (EffectiveState 1 to 5), since neither writes a 6006; Power-Troubleshooter 1, Kernel-Power
/// 41, Kernel-General 1, Winlogon 7001 and 7002 the user, the journal's systemd-sleep
/// messages and the login logs' logouts.
SessionEvent ClassifyRecord(const LogEvent& event);

/// How a transition into these power states ends a session: nothing known unless
/// EffectiveState is 1 to 5; then by TargetState where it names a state, 6 Fast Startup, 5
/// hibernation, 1 to 4 sleep (hybrid sleep, a target of 4 with an effective 5, among them);
/// else by EffectiveState, 1 to 4 sleep and 5 hibernation.
SessionEnd PowerStateEnd(std::optional<uint32_t> targetState,
                         std::optional<uint32_t> effectiveState);

/// The end a Kernel-Power 42 gives its session, by PowerStateEnd.
SessionEnd TransitionEnd(const LogEvent& event);

/// How a sleep the journal tells of ends its session: hibernation for kSleepOperation
/// "hibernate", sleep for any other (suspend, hybrid-sleep, suspend-then-hibernate) or none, since
/// each of those keeps the system in memory at first.
SessionEnd SleepOperationEnd(const LogEvent& event);

/// True for a Kernel-Power 42 whose EffectiveState is 5: the system wrote its memory to disk
/// (hibernation, Fast Startup or hybrid sleep).
bool EntersHibernation(const LogEvent& event);

/// What a Power-Troubleshooter 1 tells: when the system left the working state and
/// when it came back (UTC seconds, each nothing when its value is no time from 1970 to 2106),
/// whether its wake is no later than its sleep, compared as instants to the 100 ns (as when
/// the firmware woke the system only to hibernate it, or the system woke for a moment), and
/// as what the session before ended, by PowerStateEnd of its states.
struct WakeRecord {
    std::optional<uint32_t> sleep, wake;
    bool wakeNotAfterSleep = false;
    SessionEnd end = SessionEnd::Unknown;
};
WakeRecord ReadWake(const LogEvent& event);

/// A Kernel-General 1's change of the system time, in ticks of 100 ns since 1970 UTC.
struct ClockChange {
    int64_t oldTime = 0, newTime = 0;
};
/// The change a Kernel-General 1 tells; nothing when either of its times is no time from 1970
/// to 2106, the range of the records' own stamps.
std::optional<ClockChange> ReadClockChange(const LogEvent& event);

/// The UTC seconds of a time value of an event: ISO 8601 text in UTC as a saved .evtx gives it,
/// the marks of text direction (U+200E, U+200F, or '?' where a code page has none for them)
/// left out; nothing for other text or a time outside 1970 to 2106.
std::optional<uint32_t> TimeValue(std::string_view text);

/// The same time value to the 100 ns, in ticks since 1970 UTC (negative before it); nothing
/// for other text.
std::optional<int64_t> TimeValueTicks(std::string_view text);

/// The last moment a 6008 says the system was known to run, in UTC seconds: the
/// second SYSTEMTIME of its binary data. Nothing without 32 bytes of data, a field out of range
/// or a time outside 1970 to 2106; its insertion strings, a locale's text, are never read.
std::optional<uint32_t> LastAliveTime(const LogEvent& event);

/// What a 1074 says: its values as the log writes them, and the user named as the account rule
/// names users: by NameOfSid where the log gives its user as a SID, else the account of its own
/// kShutdownAccount without its domain, else the event's user.
ShutdownDetail ReadShutdownDetail(const LogEvent& event, EventSource& source);

/// True when a user record with this account name may name the session's user: the name
/// contains none of "N/A", "SYSTEM" and "LOCAL SERVICE" (exact bytes, any position).
bool AccountPassesFilter(const std::string& name);

/// The account name of sid: the name, without its domain, of the newest account the log
/// itself gives for it (a User32 1074 names it DOMAIN\name) that has one; else the source's
/// own AccountOfSid.
std::string NameOfSid(EventSource& source, std::string_view sid);

/// The user name a user record (ServiceUser, Logon, Logoff) gives the session, or nothing when
/// it names none that counts; source names its SIDs. 7035: the account of the record's user
/// (by NameOfSid where the log gives that user as a SID), kept when it passes
/// AccountPassesFilter. Winlogon: the
/// account of its UserSid value, kept when it passes that filter and is not NETWORK SERVICE
/// either, since a service account never logs on at the screen (the live log's names and a
/// saved log's alike).
std::optional<std::string> KeptUserName(SessionEvent kind, const LogEvent& event,
                                        EventSource& source);

/// The user a user record gives the session: KeptUserName with the terminal and remote host
/// the event tells (a wtmp login's).
std::optional<SessionUser> KeptUser(SessionEvent kind, const LogEvent& event, EventSource& source);

/// What pairs a sign-in with its sign-out: a 7001's or 7002's UserSid and TSId, a login log's
/// logind session or else its terminal (a login, ServiceUser, or a LoginLogout); nothing for a
/// record that is neither (a 7035 of Windows, a 7001 without its UserSid).
std::optional<std::string> SignInKey(SessionEvent kind, const LogEvent& event);
