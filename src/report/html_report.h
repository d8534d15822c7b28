#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "history/scan/event_scan.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/session_filter.h"

/// One Refresh of source as one self-contained UTF-8 HTML page, which loads nothing from outside
/// (no script, font, style or picture): the log's name (sourcePath as given, and its kind) and
/// the span of its sessions, the status bar's four figures with their exact values, the off time
/// and the awake share, the per-day chart as inline SVG (DayChartSvg), then the sessions as the
/// list shows them, newest first, with each one's off time. Every text from the log is escaped
/// (AppendHtmlText). The rows wait in a temporary file beyond a few thousand until the figures
/// are known at the end of the log, so memory stays the same whatever its size. Nothing is
/// written unless the log opens. Returns how the scan ended; throws ReportWriteError when out
/// refuses a write.
ScanOutcome WriteHtmlReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                            char timeSeparator, LogOrigin origin, const std::string& sourcePath,
                            const SessionFilter& filter, std::ostream& out);

/// One computer's part of a page of several: what WriteHtmlReport's page holds, in a section
/// headed by computer. Nothing is written unless the log opens.
ScanOutcome WriteHtmlSection(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const std::string& computer,
                             const SessionFilter& filter, std::ostream& out);

/// The head and the start of the body of a page of sections, titled title (escaped), and its
/// end. Each throws ReportWriteError when out refuses a write.
void WriteHtmlPageStart(std::string_view title, std::ostream& out);
void WriteHtmlPageEnd(std::ostream& out);
