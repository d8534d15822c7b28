#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "history/scan/event_scan.h"
#include "refresh/vantor_texts.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/json_lines_report.h"
#include "report/json_report.h"
#include "report/summary_report.h"
#include "report/table_report.h"

/// What a writer of any format is given: the log, how its stamps become local time, and what the
/// report names.
struct ReportInput {
    EventSource& source;
    LocalTimeRule localTime;
    int32_t offsetMinutes;  ///< the offset the JSON names
    const VantorTexts& texts;
    char timeSeparator;
    LogOrigin origin;        ///< this computer's log, or a saved one
    std::string sourcePath;  ///< as the user gave it, for the JSON and the HTML
    CsvOptions csv;
    SessionFilter filter;  ///< the sessions to keep
    /// The computer the log belongs to and the files it reads, for the JSON Lines.
    JsonComputer computer;
};

/// The formats, in the order of kReportFormats.
enum class ReportKind { Table, Csv, Json, Html, JsonLines };

/// One format of vantor-report.
struct ReportFormat {
    ReportKind kind;
    std::string_view name;  ///< as --format takes it
    std::string_view help;  ///< a few words for --help
    /// Writes one Refresh of the input while the log is read. Returns how the scan ended;
    /// throws ReportWriteError when out refuses a write.
    ScanOutcome (*write)(const ReportInput& input, std::ostream& out);
    /// Writes the summaries of --summary (csv: the CSV's target and byte-order mark); throws
    /// ReportWriteError when out refuses a write.
    void (*writeSummary)(std::span<const ComputerSummary> summaries, const CsvOptions& csv,
                         std::ostream& out);
};

/// The formats in the order --help lists them; the first is the default.
inline constexpr std::array<ReportFormat, 5> kReportFormats = {{
    {ReportKind::Table, "table", "aligned columns for a terminal",
     [](const ReportInput& in, std::ostream& out) {
         return WriteTableReport(in.source, in.localTime, in.texts, in.timeSeparator, in.origin,
                                 in.filter, out);
     },
     [](std::span<const ComputerSummary> summaries, const CsvOptions&, std::ostream& out) {
         WriteSummaryTable(summaries, out);
     }},
    {ReportKind::Csv, "csv", "RFC 4180, a line per session",
     [](const ReportInput& in, std::ostream& out) {
         return WriteCsvReport(in.source, in.localTime, in.texts, in.timeSeparator, in.origin,
                               in.csv, in.filter, out);
     },
     WriteSummaryCsv},
    {ReportKind::Json, "json", "one object: sessions, chart points and figures",
     [](const ReportInput& in, std::ostream& out) {
         return WriteJsonReport(in.source, in.localTime, in.offsetMinutes, in.texts,
                                in.timeSeparator, in.origin, in.sourcePath, in.filter, out);
     },
     [](std::span<const ComputerSummary> summaries, const CsvOptions&, std::ostream& out) {
         WriteSummaryJson(summaries, out);
     }},
    {ReportKind::Html, "html", "one page to open in a browser: figures, per-day chart, sessions",
     [](const ReportInput& in, std::ostream& out) {
         return WriteHtmlReport(in.source, in.localTime, in.texts, in.timeSeparator, in.origin,
                                in.sourcePath, in.filter, out);
     },
     [](std::span<const ComputerSummary> summaries, const CsvOptions&, std::ostream& out) {
         WriteSummaryHtml(summaries, out);
     }},
    {ReportKind::JsonLines, "jsonl", "one JSON object a line for each session, for databases",
     [](const ReportInput& in, std::ostream& out) {
         return WriteJsonLinesReport(in.source, in.localTime, in.texts, in.timeSeparator, in.origin,
                                     in.computer, in.filter, out);
     },
     [](std::span<const ComputerSummary> summaries, const CsvOptions&, std::ostream& out) {
         WriteSummaryJsonLines(summaries, out);
     }},
}};

/// The format of that kind.
constexpr const ReportFormat& ReportFormatOf(ReportKind kind) {
    return kReportFormats[static_cast<std::size_t>(kind)];
}
static_assert(ReportFormatOf(ReportKind::Table).kind == ReportKind::Table &&
              ReportFormatOf(ReportKind::Csv).kind == ReportKind::Csv &&
              ReportFormatOf(ReportKind::Json).kind == ReportKind::Json &&
              ReportFormatOf(ReportKind::Html).kind == ReportKind::Html &&
              ReportFormatOf(ReportKind::JsonLines).kind == ReportKind::JsonLines);

/// The format of that name; nullptr when there is none.
const ReportFormat* FindReportFormat(std::string_view name);
