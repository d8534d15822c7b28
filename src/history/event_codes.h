#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The event codes the pairing rules read: the low 16 bits of an event identifier, which every
/// reader gives its records as, whatever the kind of log. Counted by code alone, whichever
/// source wrote them, as the logs of Windows XP need.
inline constexpr uint16_t kBootEvent = 6005;            ///< the event log started: a boot
inline constexpr uint16_t kShutdownEvent = 6006;        ///< the event log stopped: a clean shutdown
inline constexpr uint16_t kServiceControlEvent = 7035;  ///< a service control, with its user

/// The account name of a record without a user, or whose user cannot be named.
inline constexpr char kNoAccountName[] = "N/A";

/// The events of Windows Vista and later that make and name sessions, by the providers that
/// write them, and the values of theirs the pairing rules read.
namespace event_codes {
/// An event by the provider that writes it (the live log's source name), since other
/// providers reuse the same numbers. Provider names compare without regard to case.
struct ProviderEvent {
    std::string_view provider;
    uint16_t code;
};

inline constexpr ProviderEvent kEventLogBoot{"EventLog", kBootEvent};
inline constexpr ProviderEvent kEventLogShutdown{"EventLog", kShutdownEvent};
inline constexpr ProviderEvent kServiceControlUser{"Service Control Manager", kServiceControlEvent};
/// A user logged on or off; the user is in the value kLogonUserSid, the record's own user
/// being SYSTEM.
inline constexpr ProviderEvent kWinlogonLogon{"Microsoft-Windows-Winlogon", 7001};
inline constexpr ProviderEvent kWinlogonLogoff{"Microsoft-Windows-Winlogon", 7002};
/// The kernel started; kBootType says how.
inline constexpr ProviderEvent kKernelBoot{"Microsoft-Windows-Kernel-Boot", 27};
/// The system leaves the working state; kTargetState and kEffectiveState say for which state.
inline constexpr ProviderEvent kKernelPowerTransition{"Microsoft-Windows-Kernel-Power", 42};
/// The system is back in the working state, written a few seconds after the wake: kSleepTime
/// and kWakeTime (UTC) say when it left and when it came back, kWakeTargetState and
/// kWakeEffectiveState from which state. The one record of a resume on Windows 11.
inline constexpr ProviderEvent kPowerWake{"Microsoft-Windows-Power-Troubleshooter", 1};
/// A shutdown or restart was asked for: its record's user is the SID that asked, and the value
/// kShutdownAccount names that account as DOMAIN\name.
inline constexpr ProviderEvent kUser32Shutdown{"User32", 1074};
/// Written at the boot after an unexpected shutdown: its binary data starts with the last
/// moment the system was known to run, as two SYSTEMTIMEs, local then UTC.
inline constexpr ProviderEvent kEventLogUnexpected{"EventLog", 6008};
/// The kernel started without a clean shutdown before it; it says when nothing of it.
inline constexpr ProviderEvent kKernelPowerUnclean{"Microsoft-Windows-Kernel-Power", 41};
/// The systemd journal's messages of systemd-sleep, which numbers none: each has here the first
/// four hex digits of its MESSAGE_ID as its code. The system goes to sleep (MESSAGE_ID
/// 6bbd95ee977941e497c48be27c254128), kSleepOperation saying into what; it is back
/// (8811e6df2a8e40f58a94cea26f8ebf14).
inline constexpr ProviderEvent kSystemdSleepStart{"systemd-sleep", 0x6bbd};
inline constexpr ProviderEvent kSystemdSleepReturn{"systemd-sleep", 0x8811};
/// The system time was changed from kOldTime to kNewTime (UTC): by the time service, by hand,
/// or as a virtual machine resumed from a pause or a snapshot.
inline constexpr ProviderEvent kKernelClockChange{"Microsoft-Windows-Kernel-General", 1};

/// A login log's logout (wtmp's DEAD_PROCESS, the Logout time of a wtmpdb user row, the end of
/// a logind session in the journal), on the terminal (or logind session) of its place. A session
/// lasts as long as its boot however its users come and go: the logout ends only its user's
/// signed-in time, and tells which users are still logged in when the system sleeps.
inline constexpr ProviderEvent kLoginLogLogout{"login-log", 8};

/// The events the pairing rules count (event_rules.h says as what), each by the provider that
/// writes it: 6005, 6006 and 6008 by EventLog, 7035 by the Service Control Manager, 1074 by
/// User32, the events of Windows Vista and later, the journal's sleeps and the login logs'
/// logouts. A reader that knows providers keeps only these.
inline constexpr ProviderEvent kSessionEvents[] = {
    kEventLogBoot,       kEventLogShutdown,   kServiceControlUser,    kWinlogonLogon,
    kWinlogonLogoff,     kKernelBoot,         kKernelPowerTransition, kPowerWake,
    kUser32Shutdown,     kEventLogUnexpected, kKernelPowerUnclean,    kSystemdSleepStart,
    kSystemdSleepReturn, kKernelClockChange,  kLoginLogLogout};

/// One value of an event: by its name in a saved .evtx, where the event data names its values,
/// or by its place among the values (the live log's insertion strings, and an .evtx whose
/// values carry no names).
struct EventValue {
    std::string_view name;
    std::size_t position;
};

// The places are the order of the values in the events' templates, the same in every version
// of them, as a saved log of Windows 10 lists them: the live log's insertion strings come in
// that order.
inline constexpr EventValue kLogonUserSid{"UserSid", 1};
/// The terminal session of a 7001 or 7002: a sign-in and its sign-out share it and the UserSid.
inline constexpr EventValue kLogonSessionId{"TSId", 0};
inline constexpr EventValue kBootType{"BootType", 0};
inline constexpr EventValue kTargetState{"TargetState", 0};
inline constexpr EventValue kEffectiveState{"EffectiveState", 1};
/// UTC times: ISO 8601 text ("2020-12-06T03:04:37.2688254Z") in a saved .evtx.
inline constexpr EventValue kSleepTime{"SleepTime", 0};
inline constexpr EventValue kWakeTime{"WakeTime", 1};
inline constexpr EventValue kWakeTargetState{"TargetState", 10};
inline constexpr EventValue kWakeEffectiveState{"EffectiveState", 11};
/// A 1074's values as the log writes them, in the writing computer's language: the process
/// that asked, the reason, the type (restart, power off), the comment, the account that asked.
inline constexpr EventValue kShutdownProcess{"param1", 0};
inline constexpr EventValue kShutdownReason{"param3", 2};
inline constexpr EventValue kShutdownType{"param5", 4};
inline constexpr EventValue kShutdownComment{"param6", 5};
inline constexpr EventValue kShutdownAccount{"param7", 6};
/// The journal's SLEEP field: suspend, hibernate, hybrid-sleep or suspend-then-hibernate.
inline constexpr EventValue kSleepOperation{"SLEEP", 0};
/// A clock change's times, ISO 8601 text in UTC in a saved .evtx: the new time comes first.
inline constexpr EventValue kNewTime{"NewTime", 0};
inline constexpr EventValue kOldTime{"OldTime", 1};

/// kBootType values: 0 is a cold boot, which writes its 6005 as well.
inline constexpr uint32_t kBootTypeFastStartup = 1;
inline constexpr uint32_t kBootTypeResumeFromHibernation = 2;
/// Power states of kTargetState and kEffectiveState: 1 to 4 are sleep (S1 to S3, and 4 as
/// Windows writes it), 5 hibernation (S4), and a target of 6 with an effective 5 is the
/// shutdown into hibernation of Fast Startup. A target of 4 with an effective 5 is hybrid
/// sleep: asleep in memory, with a copy on disk in case the power fails.
inline constexpr uint32_t kPowerStateLightestSleep = 1;
inline constexpr uint32_t kPowerStateDeepestSleep = 4;
inline constexpr uint32_t kPowerStateHibernate = 5;
inline constexpr uint32_t kPowerStateFastStartup = 6;

/// True when provider and code are event's, the provider's name compared without regard to
/// case.
bool IsEvent(std::string_view provider, uint16_t code, const ProviderEvent& event);

/// True when provider and code are one of kSessionEvents.
bool IsSessionEvent(std::string_view provider, uint16_t code);

}  // namespace event_codes
