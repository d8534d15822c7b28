#pragma once

#include "fuzz_check.h"
#include "history/logs/event_source.h"

/// A login database or journal, whatever its bytes: it opens or says why, every event it gives
/// names a user ("N/A" at least), and it says why exactly when it stops before its end.
inline void CheckReadsAsAScanWould(EventSource& source) {
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return;
    }
    LogEvent record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(!record.user.empty());
    }
    Check(source.Problems().empty() == (status == ReadStatus::End));
}
