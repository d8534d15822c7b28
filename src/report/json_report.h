#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/session_filter.h"

/// The computer a report of several computers' logs writes an object for.
struct JsonComputer {
    std::string name;
    std::vector<std::string> sources;  ///< the files read for it
};

/// One Refresh of source as one UTF-8 JSON object and a newline, keys in this order: source
/// (kind, and sourcePath as given), offset_minutes, sessions (newest first, as the list), chart
/// (oldest first), complete, user_column_visible, summary. The sessions are written while the
/// log is read and the chart points wait in a temporary file beyond a few thousand, so memory
/// stays the same whatever the log's size; the keys after them are known only at its end.
/// offsetMinutes is the offset named in the JSON; localTime turns the stamps into local time.
/// Nothing is written unless the log opens. Returns how the scan ended; throws
/// ReportWriteError when out refuses a write, which ends the scan there. With computer, the
/// object is an element of the report of several computers: computer and sources follow
/// format_version, and no newline ends it.
ScanOutcome WriteJsonReport(EventSource& source, LocalTimeRule localTime, int32_t offsetMinutes,
                            const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                            const std::string& sourcePath, const SessionFilter& filter,
                            std::ostream& out, const JsonComputer* computer = nullptr);
