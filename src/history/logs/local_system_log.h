#pragma once

#include <memory>
#include <string>

#include "history/logs/event_source.h"

/// The local computer's own log, not yet opened: the Windows System log on Windows, the login
/// records in /var/log/wtmp elsewhere.
std::unique_ptr<EventSource> MakeLocalSystemLog();

/// The file the local log is read from; empty for the Windows System log.
std::string LocalSystemLogPath();
