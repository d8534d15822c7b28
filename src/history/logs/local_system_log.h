#pragma once

#include <memory>
#include <string>

#include "history/logs/event_source.h"

/// The local computer's own log, not yet opened: the Windows System log on Windows; elsewhere
/// the best login log it keeps (ChooseLoginLog): wtmpdb's database, else /var/log/wtmp with
/// its rotated /var/log/wtmp.1, split by the sleeps of its systemd journal, else that journal.
std::unique_ptr<EventSource> MakeLocalSystemLog();

/// The file the local log is read from (the newest, where it is two); empty for the Windows
/// System log.
std::string LocalSystemLogPath();
