#pragma once

#include "history/logs/live/event_log_api.h"

/// The real Windows calls (advapi32). Defined only in the Windows build.
EventLogApi& WindowsEventLogApi();
