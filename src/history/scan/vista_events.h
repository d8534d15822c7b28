#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "history/event_codes.h"
#include "history/logs/event_source.h"

/// What a record is to the pairing rules.
enum class SessionEvent {
    None,         ///< nothing: it changes no session
    Boot,         ///< writes a boot time
    Shutdown,     ///< writes a clean-shutdown time
    ServiceUser,  ///< 7035: its record's user is the session's user
    Logon,        ///< Winlogon 7001: its UserSid is the session's user, as for 7035
    Logoff,       ///< Winlogon 7002: its UserSid is the user of a session with no logon
};

/// True when provider and code are event's, the provider's name compared without regard to
/// case.
bool IsEvent(std::string_view provider, uint16_t code, const event_codes::ProviderEvent& event);

/// The record just read from source, by its event code and provider: 6005, 6006 and 7035
/// whichever source wrote them; a Kernel-Boot 27 of a Fast Startup or a resume from
/// hibernation (BootType 1 or 2) a boot, since neither writes a 6005; a Kernel-Power 42 into
/// hibernation (EffectiveState 5, Fast Startup's shutdown among them) a clean shutdown, since
/// neither writes a 6006; Winlogon 7001 and 7002 the user. Values are asked of the source only
/// for the events that need them.
SessionEvent ClassifyRecord(const LogRecord& record, EventSource& source);

/// The user name a user record (ServiceUser, Logon, Logoff) gives the session, or nothing when
/// it names none that counts. 7035: the account of the record's user, kept when it passes
/// AccountPassesFilter. Winlogon: the account of its UserSid value, kept when it passes that
/// filter and is not NETWORK SERVICE either, since a service account never logs on at the
/// screen (the live log's names and a saved log's alike).
std::optional<std::string> KeptUserName(SessionEvent event, EventSource& source);

/// The events above that the rules count, each by the provider that writes it: 6005 and 6006
/// by EventLog, 7035 by the Service Control Manager, and the events of Windows Vista and later.
inline constexpr std::array<event_codes::ProviderEvent, 7> kSessionEvents = {
    event_codes::kEventLogBoot,         event_codes::kEventLogShutdown,
    event_codes::kServiceControlUser,   event_codes::kWinlogonLogon,
    event_codes::kWinlogonLogoff,       event_codes::kKernelBoot,
    event_codes::kKernelPowerTransition};

/// True when provider and code are one of kSessionEvents, so that a reader that knows
/// providers keeps only those.
bool IsSessionEvent(std::string_view provider, uint16_t code);
