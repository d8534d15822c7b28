// On Windows the local log is the System event log, read through advapi32.
#include <memory>

#include "history/logs/live/system_log_source.h"
#include "history/logs/live/windows_event_log_api.h"
#include "history/logs/local_system_log.h"

std::unique_ptr<EventSource> MakeLocalSystemLog() {
    return std::make_unique<SystemLogSource>(WindowsEventLogApi());
}

std::string LocalSystemLogPath() { return {}; }
