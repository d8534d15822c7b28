#pragma once

#include <ostream>
#include <span>

#include "report/computer_summary.h"
#include "report/csv_report.h"

/// The summaries of --summary, one a computer in the order given, in each format: their keys
/// computer, sessions, first_boot, last_boot, total_hours, average_hours, unexpected_ends and
/// days, a boot of none empty (null in JSON). Each throws ReportWriteError when out refuses a
/// write.
/// Aligned columns under the keys, control characters of a computer's name shown as escapes.
void WriteSummaryTable(std::span<const ComputerSummary> summaries, std::ostream& out);
/// RFC 4180 CSV, CRLF line ends: the keys, then a line a computer; options.byteOrderMark and
/// options.target as the sessions' CSV has them.
void WriteSummaryCsv(std::span<const ComputerSummary> summaries, const CsvOptions& options,
                     std::ostream& out);
/// {"format_version": 1, "computer_summaries": [ ... ]} and a newline.
void WriteSummaryJson(std::span<const ComputerSummary> summaries, std::ostream& out);
/// One object a line for each computer.
void WriteSummaryJsonLines(std::span<const ComputerSummary> summaries, std::ostream& out);
/// One self-contained page with the summaries as a table.
void WriteSummaryHtml(std::span<const ComputerSummary> summaries, std::ostream& out);
