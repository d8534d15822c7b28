#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/session_filter.h"

/// What --summary tells of one computer's sessions, those the filter keeps: which of a
/// user's computers ran longest and which crashed most.
struct ComputerSummary {
    std::string computer;
    int32_t sessions = 0;
    /// The oldest and the newest boot, in ISO 8601 local time with its offset; nothing without
    /// a session that has its boot.
    std::optional<std::string> firstBoot, lastBoot;
    int64_t totalHours = 0, averageHours = 0;  ///< as the status bar's figures
    int32_t unexpectedEnds = 0;  ///< the sessions that ended abnormally, as the list says
    int32_t days = 0;            ///< as the status bar's figure
};

/// The summary of source's sessions, read as a Refresh of the report reads them, into summary
/// (its computer left as it is). Returns how the scan ended.
ScanOutcome ReadComputerSummary(EventSource& source, LocalTimeRule localTime,
                                const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                                const SessionFilter& filter, ComputerSummary& summary);
