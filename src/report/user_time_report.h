#pragma once

#include <ostream>

#include "history/scan/event_scan.h"
#include "report/report_formats.h"

/// The report of --by-user: each account's signed-in time over the sessions the filter keeps,
/// written in the format of kind once the log has been read, in the order of UserTimes: the
/// account, its total, the days used, the average per day used (rounded to the second) and its
/// first and last sign-in. A table of aligned columns (hours and minutes, local times); CSV, a
/// header and a line for each account (account, seconds, days_used, average_seconds, first,
/// last, in ISO 8601); JSON, one object of format_version, source, offset_minutes, user_time
/// (each account as summary.user_time has it, with its average_seconds), complete and problem;
/// JSON Lines, a line for each account with computer and source; HTML, a page with the table.
/// Throws ReportWriteError when out refuses a write.
ScanOutcome WriteUserTimeReport(const ReportInput& input, ReportKind kind, std::ostream& out);
