#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/csv_field.h"
#include "report/session_filter.h"

/// How a CSV is written besides its rows.
struct CsvOptions {
    CsvTarget target = CsvTarget::File;
    bool byteOrderMark = false;  ///< a UTF-8 byte-order mark first, for spreadsheets
    /// In a report of several computers: the computer of every line, in a first column
    /// "computer"; none in the report of one log.
    const std::string* computer = nullptr;
    bool header = true;  ///< false for the computers after the first of such a report
};

/// Appends the CSV's header line to line: the byte-order mark where options ask for it, then the
/// keys, led by computer in a report of several computers.
void AppendCsvHeader(std::string& line, const CsvOptions& options);

/// RFC 4180 CSV of the sessions in source, CRLF line ends: a header line once the log is open,
/// then one line per session, newest first, the same as the rows of a Refresh. Each session is
/// written as soon as the scan is done with it and then dropped, so memory stays the same
/// whatever the log's size. Returns how the scan ended; throws ReportWriteError when out
/// refuses a write, which ends the scan there. Every text field is guarded as AppendCsvField
/// guards it, in every target.
ScanOutcome WriteCsvReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                           char timeSeparator, LogOrigin origin, const CsvOptions& options,
                           const SessionFilter& filter, std::ostream& out);
