/*
 * Writes the summaries of computers as an aligned table, CSV, JSON, JSON Lines or an HTML page.
 * The writers share FieldsOf, which fixes the keys, their order and the text of the values; they
 * differ in how they escape text and show an absent value. The headings of the table, CSV and HTML
 * come from the fields of an empty summary, so they appear even when there are no summaries. Rows
 * gather in a ReportOutput, which may flush after each one, and a last Flush sends the rest.
 */
#include "report/summary_report.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refresh/session_columns.h"
#include "report/csv_field.h"
#include "report/html_report.h"
#include "report/html_text.h"
#include "report/json_text.h"
#include "report/report_output.h"
#include "report/terminal_text.h"

namespace {

/// The key of the JSON's list of summaries.
constexpr std::string_view kComputerSummariesKey = "computer_summaries";

/// One field of a summary: its key, and its value (a number's digits), nothing for none.
struct Field {
    std::string_view key;
    std::optional<std::string> value;
    // True for digits, which JSON and CSV take as they are; a text field must pass false to get
    // its quoting and escaping.
    bool number = true;
};

// The order here is the order in every format. The computer has to stay first, because the CSV
// heading leaves out the comma before its key alone.
std::array<Field, 8> FieldsOf(const ComputerSummary& s) {
    return {{{kComputerKey, s.computer, false},
             {"sessions", std::to_string(s.sessions)},
             {"first_boot", s.firstBoot, false},
             {"last_boot", s.lastBoot, false},
             {"total_hours", std::to_string(s.totalHours)},
             {"average_hours", std::to_string(s.averageHours)},
             {"unexpected_ends", std::to_string(s.unexpectedEnds)},
             {"days", std::to_string(s.days)}}};
}

// Taken from the return type without calling the function, so it follows when a field is added to
// the array.
constexpr std::size_t kFields = std::tuple_size_v<decltype(FieldsOf(ComputerSummary{}))>;

void AppendJsonObject(std::string& text, const ComputerSummary& summary) {
    text += '{';
    bool first = true;
    for (const Field& field : FieldsOf(summary)) {
        AppendJsonKey(text, field.key, std::exchange(first, false));
        // An absent value is null, while a text that is present but empty is still written as a
        // string.
        if (!field.value) {
            AppendJsonNull(text);
        } else if (field.number) {
            text += *field.value;
        } else {
            AppendJsonString(text, *field.value);
        }
    }
    text += '}';
}

}  // namespace

void WriteSummaryTable(std::span<const ComputerSummary> summaries, std::ostream& out) {
    // Row 0 is the heading. The rows are all kept, as a column's width is known only once its last
    // cell has been measured.
    std::vector<std::array<std::string, kFields>> rows(1);
    for (std::size_t c = 0; c < kFields; ++c) rows[0][c] = FieldsOf({})[c].key;
    for (const ComputerSummary& summary : summaries) {
        const auto fields = FieldsOf(summary);
        std::array<std::string, kFields>& row = rows.emplace_back();
        for (std::size_t c = 0; c < kFields; ++c) {
            // Escaped before it is measured, so that the widths are those of the text shown. An
            // absent value becomes an empty cell.
            row[c] = EscapeControlCharacters(fields[c].value.value_or(""));
        }
    }
    std::array<std::size_t, kFields> widths{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < kFields; ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }
    ReportOutput output(out);
    for (const auto& row : rows) {
        std::string& text = output.Pending();
        for (std::size_t c = 0; c < kFields; ++c) {
            // The padding belongs to the cell before and is written only when another follows, so
            // lines do not end in padding. A cell 5 wide in a column 8 wide is followed by 8 - 5 +
            // 2 = 5 spaces.
            if (c > 0) text.append(widths[c - 1] - DisplayWidth(row[c - 1]) + 2, ' ');
            text += row[c];
        }
        text += '\n';
        output.FlushWhenFull();
    }
    output.Flush();
}

void WriteSummaryCsv(std::span<const ComputerSummary> summaries, const CsvOptions& options,
                     std::ostream& out) {
    ReportOutput output(out);
    std::string& text = output.Pending();
    // The mark has to be the first bytes of the output, ahead of the heading.
    if (options.byteOrderMark) text += "\xEF\xBB\xBF";
    for (const Field& field : FieldsOf({})) {
        if (field.key != kComputerKey) text += ',';
        text += field.key;
    }
    text += "\r\n";
    for (const ComputerSummary& summary : summaries) {
        std::string& line = output.Pending();
        bool first = true;
        for (const Field& field : FieldsOf(summary)) {
            if (!std::exchange(first, false)) line += ',';
            // The comma is already written, so an absent value leaves an empty field and the later
            // ones keep their columns.
            if (!field.value) continue;
            if (field.number) {
                line += *field.value;
            } else {
                AppendCsvField(line, *field.value, options.target);
            }
        }
        line += "\r\n";
        output.FlushWhenFull();
    }
    output.Flush();
}

void WriteSummaryJson(std::span<const ComputerSummary> summaries, std::ostream& out) {
    ReportOutput output(out);
    std::string& text = output.Pending();
    text += '{';
    AppendJsonKey(text, kFormatVersionKey, true);
    AppendJsonNumber(text, int64_t{kJsonFormatVersion});
    AppendJsonKey(text, kComputerSummariesKey);
    text += '[';
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        // The comma goes before each object but the first; with no summaries the array is simply
        // empty and the document still complete.
        if (i > 0) output.Pending() += ',';
        AppendJsonObject(output.Pending(), summaries[i]);
        output.FlushWhenFull();
    }
    output.Pending() += "]}\n";
    output.Flush();
}

// There is no enclosing object and no format version, so no summaries give no output at all.
void WriteSummaryJsonLines(std::span<const ComputerSummary> summaries, std::ostream& out) {
    ReportOutput output(out);
    for (const ComputerSummary& summary : summaries) {
        AppendJsonObject(output.Pending(), summary);
        output.Pending() += '\n';
        output.FlushWhenFull();
    }
    output.Flush();
}

void WriteSummaryHtml(std::span<const ComputerSummary> summaries, std::ostream& out) {
    // Written directly to out, so it must come before anything that output flushes.
    WriteHtmlPageStart("computers", out);
    ReportOutput output(out);
    std::string& html = output.Pending();
    html += "<h1>Computers</h1><table class=\"summary\"><thead><tr>";
    for (const Field& field : FieldsOf({})) {
        html += "<th>";
        AppendHtmlText(html, field.key);
        html += "</th>";
    }
    html += "</tr></thead><tbody>\n";
    for (const ComputerSummary& summary : summaries) {
        std::string& row = output.Pending();
        row += "<tr>";
        for (const Field& field : FieldsOf(summary)) {
            row += "<td>";
            // An absent value keeps its empty cell, or the cells after it would move under the
            // wrong headings.
            if (field.value) AppendHtmlText(row, *field.value);
            row += "</td>";
        }
        row += "</tr>\n";
        output.FlushWhenFull();
    }
    output.Pending() += "</tbody></table>\n";
    // Flushed before the page's end is written directly to out; rows still pending would otherwise
    // land after it.
    output.Flush();
    WriteHtmlPageEnd(out);
}
