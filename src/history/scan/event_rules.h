#pragma once

#include <optional>
#include <string>
#include <string_view>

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

/// The record just read from source, by its event code and provider: 6005, 6006 and 7035
/// whichever source wrote them; a Kernel-Boot 27 of a Fast Startup or a resume from
/// hibernation (BootType 1 or 2) a boot, since neither writes a 6005; a Kernel-Power 42 into
/// hibernation (EffectiveState 5, Fast Startup's shutdown among them) a clean shutdown, since
/// neither writes a 6006; Winlogon 7001 and 7002 the user. Values are asked of the source only
/// for the events that need them.
SessionEvent ClassifyRecord(const LogRecord& record, EventSource& source);

/// True when a user record with this account name may name the session's user: the name
/// contains none of "N/A", "SYSTEM" and "LOCAL SERVICE" (exact bytes, any position).
bool AccountPassesFilter(const std::string& name);

/// The account name of sid: the name, without its domain, of the newest account the log
/// itself gives for it (a User32 1074 names it DOMAIN\name) that has one; else the source's
/// own AccountOfSid.
std::string NameOfSid(EventSource& source, std::string_view sid);

/// The user name a user record (ServiceUser, Logon, Logoff) gives the session, or nothing when
/// it names none that counts. 7035: the account of the record's user (by NameOfSid where
/// the log gives that user as a SID), kept when it passes AccountPassesFilter. Winlogon: the
/// account of its UserSid value, kept when it passes that filter and is not NETWORK SERVICE
/// either, since a service account never logs on at the screen (the live log's names and a
/// saved log's alike).
std::optional<std::string> KeptUserName(SessionEvent event, EventSource& source);
