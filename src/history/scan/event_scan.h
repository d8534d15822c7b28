#pragma once

#include <cstdint>
#include <string>

#include "history/logs/event_source.h"
#include "history/session_history.h"
#include "history/time/local_time_rule.h"

/// How a scan ended.
struct ScanOutcome {
    bool opened = false;    ///< false when the log could not be opened
    bool complete = false;  ///< true when the log was read to its end
    std::string problem;    ///< the source's word on why it could not open or stopped early
};

/// True when a 7035 record with this account name may name the session's user: the name
/// contains none of "N/A", "SYSTEM" and "LOCAL SERVICE" (exact bytes, any position).
bool AccountPassesFilter(const std::string& name);

/// Empties history and rebuilds it from source, newest record first, by the pairing rules:
/// 6005 writes a boot time, 6006 a shutdown time, a kept 7035 a user name, each into the oldest
/// session so far or into a new one behind it. The events of Windows Vista and later take the
/// same places (ClassifyRecord): Fast Startup and resume boots as 6005, hibernations as 6006, a
/// kept Winlogon logon as 7035; a kept logoff names the user of a session that has no logon.
/// Each boot and shutdown time is its UTC stamp shifted by the offset localTime gives for that
/// stamp, which is kept beside it; whether a user's record comes before a boot is decided on the
/// stamps. RunSeconds and Status are left 0 and empty.
ScanOutcome ScanEventLog(EventSource& source, LocalTimeRule localTime, TSessionList& history);
