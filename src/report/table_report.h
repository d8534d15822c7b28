#pragma once

#include <cstdint>
#include <ostream>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/session_filter.h"

/// One Refresh of source as aligned columns for a terminal (the user column only while the
/// window would show it), then the four captions on one line. Control characters of a field
/// are shown as escapes (EscapeControlCharacters). The rows wait in a temporary file beyond a
/// few thousand until the column widths are known at the end of the log, so memory stays the
/// same whatever its size. Nothing is written unless the log opens. Returns how the scan
/// ended; throws ReportWriteError when out refuses a write.
ScanOutcome WriteTableReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                             std::ostream& out);
