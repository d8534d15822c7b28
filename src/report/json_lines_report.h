#pragma once

#include <ostream>
#include <string>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/json_report.h"
#include "report/session_filter.h"

/// One Refresh of source as JSON Lines: one UTF-8 object a line for each listed session, newest
/// first, its keys computer (computer.name) and source (the one of computer.sources its
/// session was read from: that of its boot, or of its end without one) and then those of a
/// session of the JSON report, so that a database loads the lines of many computers as one
/// table. Nothing else: no figures, no chart. Written while the log is read; nothing unless
/// the log opens. Returns how the scan ended; throws ReportWriteError when out refuses a write.
ScanOutcome WriteJsonLinesReport(EventSource& source, LocalTimeRule localTime,
                                 const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                                 const JsonComputer& computer, const SessionFilter& filter,
                                 std::ostream& out);
