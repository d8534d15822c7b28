/*
 * Reads a log once, adds up the signed-in time of each account and writes the totals in one of
 * five formats. WriteUserTimeReport feeds each record the filter keeps to a UserTally, takes its
 * result after the scan and passes it to the writer for the kind asked for. The writers only
 * append to the pending text of a ReportOutput, which is flushed at the end. The table and the
 * page share the cells made by Cells; CSV and the JSON forms carry plain seconds and ISO 8601
 * times instead.
 */
#include "report/user_time_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "history/time/date_time.h"
#include "refresh/session_columns.h"
#include "refresh/user_time.h"
#include "report/csv_field.h"
#include "report/html_text.h"
#include "report/json_text.h"
#include "report/report_document.h"
#include "report/report_output.h"
#include "report/session_instants.h"
#include "report/session_stream.h"
#include "report/terminal_text.h"
#include "report/user_time_json.h"
#include "shared/text_encoding.h"

namespace {

// Column order is kept by hand: Cells must fill its array in this order.
constexpr std::array<std::string_view, 6> kCaptions = {
    "account", "total", "days used", "average per day used", "first sign-in", "last sign-in"};
// WriteCsv appends its fields one by one in this order, so a change here needs the same change
// there.
constexpr std::array<std::string_view, 6> kCsvKeys = {"account",         "seconds", "days_used",
                                                      "average_seconds", "first",   "last"};

/// "12:05": whole hours and minutes, truncated.
std::string HoursMinutes(int64_t seconds) {
    char text[32];
    // Hours do not wrap at a day: 43500 seconds give "12:05", 90000 give "25:00", and 59 give
    // "0:00".
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60));
    return text;
}

std::string LocalText(uint32_t stamp, int32_t offset, char separator) {
    // Without a known sign-in the cell stays empty, rather than showing the date that a stamp of 0
    // would convert to.
    return stamp == 0 ? std::string() : FormatDateTimeText(StampToLocal(stamp, offset), separator);
}

std::string IsoText(uint32_t stamp, int32_t offset) {
    return stamp == 0 ? std::string() : IsoDateTime(StampToLocal(stamp, offset), offset);
}

/// The cells of the table and the page: each account's, in the order of kCaptions.
std::vector<std::array<std::string, 6>> Cells(const UserTimes& times, char separator) {
    // The cells hold unescaped text, since WriteTable and WriteHtml each need an escaping of their
    // own.
    std::vector<std::array<std::string, 6>> rows;
    for (const AccountTime& a : times.accounts) {
        rows.push_back({UserNameToUtf8(a.name), HoursMinutes(a.seconds), std::to_string(a.daysUsed),
                        HoursMinutes(AverageSecondsPerDayUsed(a)),
                        LocalText(a.first, a.firstOffset, separator),
                        LocalText(a.last, a.lastOffset, separator)});
    }
    return rows;
}

void WriteTable(const UserTimes& times, char separator, std::string& text) {
    const auto rows = Cells(times, separator);
    std::array<std::size_t, 6> widths{};
    // Starting from the captions keeps the header aligned when the cells are shorter or there are
    // no accounts.
    for (std::size_t c = 0; c < kCaptions.size(); ++c) widths[c] = DisplayWidth(kCaptions[c]);
    std::vector<std::array<std::string, 6>> shown;
    for (const auto& row : rows) {
        auto& cells = shown.emplace_back();
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Escaping comes before measuring, because it can lengthen a cell and the padding must
            // fit what is printed.
            cells[c] = EscapeControlCharacters(row[c]);
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
        }
    }
    // Generic, as the captions are string views and the rows strings.
    const auto line = [&](const auto& cells) {
        std::string out;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            out += cells[c];
            // The last column gets no padding. When it is empty, the padding of the cell before it
            // would end the line, so the loop below trims it.
            if (c + 1 < cells.size()) {
                // Pads to the column's width plus a gap of two: a cell of 5 in a column of 12 gets
                // 9 spaces. The unsigned subtraction cannot wrap, as widths[c] is at least the
                // width of every cell in the column.
                out.append(widths[c] - DisplayWidth(cells[c]) + 2, ' ');
            }
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out + '\n';
    };
    line(kCaptions);
    for (const auto& cells : shown) line(cells);
}

void WriteCsv(const UserTimes& times, const CsvOptions& csv, std::string& text) {
    // The UTF-8 byte order mark, which has to come before everything else in the output.
    if (csv.byteOrderMark) text += "\xEF\xBB\xBF";
    for (std::size_t c = 0; c < kCsvKeys.size(); ++c) {
        if (c > 0) text += ',';
        text += kCsvKeys[c];
    }
    text += "\r\n";
    for (const AccountTime& a : times.accounts) {
        AppendCsvField(text, UserNameToUtf8(a.name), csv.target);
        text += ',';
        AppendCsvNumber(text, a.seconds);
        text += ',';
        AppendCsvNumber(text, a.daysUsed);
        text += ',';
        AppendCsvNumber(text, AverageSecondsPerDayUsed(a));
        text += ',';
        AppendCsvField(text, IsoText(a.first, a.firstOffset), csv.target);
        text += ',';
        AppendCsvField(text, IsoText(a.last, a.lastOffset), csv.target);
        text += "\r\n";
    }
}

void WriteJson(const ReportInput& input, const UserTimes& times, const RefreshEnd& end,
               std::string& text) {
    text += '{';
    AppendJsonKey(text, kFormatVersionKey, true);
    AppendJsonNumber(text, int64_t{kJsonFormatVersion});
    AppendJsonKey(text, kSourceKey);
    text += '{';
    AppendJsonKey(text, "kind", true);
    AppendJsonString(text, input.source.Kind());
    AppendJsonKey(text, "path");
    AppendJsonString(text, input.sourcePath);
    text += '}';
    AppendJsonKey(text, kOffsetMinutesKey);
    AppendJsonNumber(text, int64_t{input.offsetMinutes});
    AppendJsonKey(text, kUserTimeKey);
    AppendUserTimeJson(text, times, true);
    // The end of the scan goes into the object too, so a reader can tell a partial log from a
    // complete one. AppendReadEndJson adds its keys to the object still open, so it must run
    // before the closing brace.
    const ReportDocument doc = MakeReportDocument(end);
    AppendReadEndJson(text, doc);
    text += "}\n";
}

void WriteJsonLines(const ReportInput& input, const UserTimes& times, std::string& text) {
    // One object for each account, so a log without accounts gives no lines at all.
    for (std::size_t a = 0; a < times.accounts.size(); ++a) {
        text += '{';
        AppendJsonKey(text, "computer", true);
        AppendJsonString(text, input.computer.name);
        AppendJsonKey(text, "source");
        AppendJsonString(text, input.sourcePath);
        // A UserTimes of a single account lets AppendUserTimeJson write the same keys as the JSON
        // report. The days stay empty, as that function does not read them.
        const UserTimes one{{times.accounts[a]}, {}};
        std::string entry;
        AppendUserTimeJson(entry, one, true);
        // Joins source to name, which was written as the first key of its own object and so has no
        // comma before it.
        text += ',';
        // Relies on the array holding exactly one object with no spaces around its brackets: two
        // characters go at each end, four in all.
        text += entry.substr(2, entry.size() - 4);  // its keys, without "[{" and "}]"
        text += "}\n";
    }
}

void WriteHtml(const ReportInput& input, const UserTimes& times, std::string& text) {
    text +=
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>vantor: signed-in time"
        "</title><style>body{font-family:sans-serif;margin:1.5em;color:#222}"
        "table{border-collapse:collapse}th,td{border-bottom:1px solid #ddd;padding:.25em .6em;"
        "text-align:left}th{background:#f2f2f2}</style></head><body>\n<h1>Signed-in time: ";
    // A path may contain characters such as & or <, which would otherwise be read as markup.
    AppendHtmlText(text, input.sourcePath);
    text += "</h1>\n<table><tr>";
    for (std::string_view caption : kCaptions) {
        text += "<th>";
        AppendHtmlText(text, caption);
        text += "</th>";
    }
    text += "</tr>\n";
    for (const auto& row : Cells(times, input.timeSeparator)) {
        text += "<tr>";
        for (const std::string& cell : row) {
            text += "<td>";
            AppendHtmlText(text, cell);
            text += "</td>";
        }
        text += "</tr>\n";
    }
    text += "</table>\n</body></html>\n";
}

}  // namespace

ScanOutcome WriteUserTimeReport(const ReportInput& input, ReportKind kind, std::ostream& out) {
    // The callback below holds the tally by reference, so it is declared before the scan and read
    // only afterwards.
    UserTally tally(input.localTime);
    const RefreshEnd end = StreamRefresh(
        input.source, input.localTime, input.texts, input.timeSeparator, input.origin,
        [&tally](const TVantorData& record, const SessionRow&) { tally.Add(record); },
        input.filter);
    // Returns before any output is made, so a log that did not open writes nothing. One that
    // opened but ended early still gets its report.
    if (!end.scan.opened) return end.scan;
    const UserTimes times = tally.Result();
    ReportOutput output(out);
    std::string& text = output.Pending();
    switch (kind) {
        case ReportKind::Table:
            WriteTable(times, input.timeSeparator, text);
            break;
        case ReportKind::Csv:
            WriteCsv(times, input.csv, text);
            break;
        case ReportKind::Json:
            WriteJson(input, times, end, text);
            break;
        case ReportKind::JsonLines:
            WriteJsonLines(input, times, text);
            break;
        case ReportKind::Html:
            WriteHtml(input, times, text);
            break;
    }
    // Up to here the writers have only appended to text; this hands it on to out.
    output.Flush();
    return end.scan;
}
