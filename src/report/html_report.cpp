/*
 * Builds an HTML report of a log's sessions, either as a whole page or as one section of a longer
 * page. WriteHtml has StreamRefresh call HtmlWriter::Write for each session, newest first; Write
 * formats it as a table row into a buffer and adds it to the tallies by day and by user. The
 * figures and charts stand above the table but depend on the whole log, so Finish writes them
 * after the scan and then copies the buffered rows below them. Write itself sends nothing to the
 * output, and Finish runs only for a log that opened.
 */
#include "report/html_report.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "history/time/date_time.h"
#include "history/time/durations.h"
#include "refresh/day_points.h"
#include "refresh/hours_minutes_text.h"
#include "refresh/session_columns.h"
#include "refresh/user_time.h"
#include "report/day_chart_svg.h"
#include "report/html_text.h"
#include "report/report_document.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_stream.h"
#include "report/spill_buffer.h"
#include "shared/text_encoding.h"

namespace {

// Plain, readable in print and on a phone, and nothing that a mail reader would fetch.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222;background:#fff}"
    "h1{font-size:1.4em;margin:0 0 .2em}h2{font-size:1.1em;margin:1.4em 0 .4em}"
    ".span{color:#555;margin:0}"
    ".figures{display:flex;flex-wrap:wrap;gap:.6em;padding:0;list-style:none}"
    ".figures li{border:1px solid #ccc;border-radius:4px;padding:.4em .7em}"
    ".figures small{display:block;color:#555}"
    ".problem{color:#a00}"
    ".chartbox{overflow-x:auto}"
    ".chart .known{fill:#3a7bd5}.chart .grid{stroke:#e4e4e4}.chart .axis,.chart .tick{stroke:#888}"
    ".chart text{font-size:11px;fill:#444}.chart .hours{text-anchor:end}"
    ".legend{font-size:.9em;color:#444}"
    ".legend span{display:inline-block;width:1em;height:1em;vertical-align:middle;"
    "margin:0 .3em 0 1em}"
    ".legend .known{background:#3a7bd5}"
    ".legend .unknown{background:repeating-linear-gradient(45deg,#e07b00 0 2px,#fff3e0 2px 4px)}"
    "table{border-collapse:collapse;font-size:.92em}"
    "th,td{border-bottom:1px solid #ddd;padding:.25em .6em;text-align:left;white-space:nowrap}"
    "th{background:#f2f2f2}tr.abnormal td.marker{color:#e07b00;font-weight:bold}"
    "table.nouser .user{display:none}";

// The legend texts go into the page without AppendHtmlText, so they must hold no character that
// HTML reads as markup, such as & or <.
constexpr std::string_view kKnownLegend = "known run time";
constexpr std::string_view kUnknownLegend = "ran longer: its end is not known";
constexpr std::string_view kUnknownSignInLegend = "signed in longer: a sign-in of unknown length";

// Turns a share of one into a percentage with one decimal: 0.756 gives "75.6 %". std::to_chars
// writes a point whatever the locale; a failed conversion gives an empty string.
std::string Percent(double share) {
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, share * 100, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(text, end) + " %" : std::string();
}

// The page's head and the start of its body, titled title.
void AppendPageStart(std::string& html, std::string_view title) {
    // The title is escaped because it can be a path or a computer's name. The style sheet goes in
    // as it stands, since character references are not decoded inside a style element.
    html +=
        "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
        "<title>";
    AppendHtmlText(html, title);
    html += " - vantor</title><style>";
    html += kStyle;
    html += "</style></head><body>\n";
}

void AppendPageEnd(std::string& html) { html += "</body></html>\n"; }

// Gathers one log's rows and totals, then writes the report in one go. Write must get the sessions
// newest first, and Finish comes once, after the last of them.
class HtmlWriter {
  public:
    // About 2,000 rows; beyond them they go to a file.
    HtmlWriter(std::string kind, std::string sourcePath, LocalTimeRule localTime,
               const VantorTexts& texts, std::ostream& out)
        : kind_(std::move(kind)),
          sourcePath_(std::move(sourcePath)),
          texts_(texts),
          rows_(256 * 1024),
          out_(out),
          days_(localTime),
          users_(localTime) {}

    // Formats one session as a finished table row and updates all that Finish needs later: both
    // tallies and the two ends of the span.
    void Write(const TVantorData& record, const SessionRow& row) {
        // Assigning, not appending, drops the row before, as row_ is shared by all calls.
        row_ = row.marker == SessionMarker::Abnormal ? "<tr class=\"abnormal\">" : "<tr>";
        const std::string usersTitle = UsersTitle(row);
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            row_ += CellStart(c, usersTitle);
            // The marker cell is filled from the row's marker and not through decode_; a session
            // that is not abnormal leaves it empty.
            if (kSessionColumns[c].text == ColumnText::Marker) {
                if (row.marker == SessionMarker::Abnormal) row_ += '!';
            } else {
                AppendHtmlText(row_, decode_(row, c));
            }
            row_ += "</td>";
        }
        row_ += "<td>";
        // Without a known off time the cell stays empty but is still written, so that each row has
        // as many cells as the head, whose last column is "off before".
        if (row.offSeconds) {
            AppendHtmlText(row_, Cp936ToUtf8(FormatDuration(*row.offSeconds, texts_.suffixes)));
        }
        row_ += "</td></tr>\n";
        rows_.Append(row_);
        // newerStart_ must still hold the start of the session written before this one, the next
        // newer in time, so it is updated only after this call. For the first row it is 0.
        days_.Add(record, newerStart_);
        users_.Add(record);
        newerStart_ = SpanDate(record);
        // Newest first: the first row ends the span, the last begins it.
        if (!spanEnd_) {
            // A newest session without a shutdown time ends the span at its own SpanDate instead.
            spanEnd_ = IsTimeSet(record.ShutdownTime) ? record.ShutdownTime : SpanDate(record);
        }
        // Overwritten by every row, so that after the scan it holds the date of the oldest
        // session.
        spanStart_ = SpanDate(record);
    }

    // Writes the whole report in page order: heading, span, any read problem, figures, charts,
    // then the table. A section leaves out the page's head and end, which WriteHtmlPageStart and
    // WriteHtmlPageEnd supply once for all sections.
    void Finish(const RefreshEnd& end, bool section) {
        const ReportDocument doc = MakeReportDocument(end);
        if (!section) AppendPageStart(out_.Pending(), Name());
        std::string& html = out_.Pending();
        html += section ? "<section><h1>" : "<h1>";
        AppendHtmlText(html, Name());
        html += "</h1><p class=\"span\">";
        AppendHtmlText(html, kind_);
        // spanEnd_ is unset when no session was listed; the paragraph then holds the kind alone,
        // without a colon or dates.
        if (spanEnd_) {
            html += ": ";
            AppendHtmlText(html, FormatDateTimeText(spanStart_, ':'));
            html += " &ndash; ";
            AppendHtmlText(html, FormatDateTimeText(*spanEnd_, ':'));
        }
        html += "</p>\n";
        // A log that opened but was not read to its end still gets its report, with the reason
        // above the figures that the sessions read so far produced.
        if (!doc.complete) {
            html += "<p class=\"problem\">Reading stopped: ";
            AppendHtmlText(html, doc.problem);
            html += "</p>\n";
        }
        WriteFigures(end, doc);
        const std::string chart = DayChartSvg(days_.Days(), texts_);
        if (!chart.empty()) {
            html += "<h2>Hours awake per day</h2><div class=\"chartbox\">";
            html += chart;
            html += "</div><p class=\"legend\"><span class=\"known\"></span>";
            html += kKnownLegend;
            html += "<span class=\"unknown\"></span>";
            html += kUnknownLegend;
            html += "</p>\n";
        }
        WriteUserChart();
        html += "<h2>Sessions</h2><table class=\"sessions";
        // The user column is hidden by the style sheet's nouser rule, not left out: the rows were
        // formatted before this was known, and their user cells stay in the page's source.
        if (!doc.userColumnVisible) html += " nouser";
        html += "\"><thead><tr>";
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            html += c == session_column::User ? "<th class=\"user\">" : "<th>";
            AppendHtmlText(html, Cp936ToUtf8(kSessionColumns[c].caption));
            html += "</th>";
        }
        html += "<th>off before</th></tr></thead><tbody>\n";
        // Sends the part above the table on its way before the rows, which can be far larger, are
        // added block by block.
        out_.Flush();
        CopyRows();
        out_.Pending() += "</tbody></table>\n";
        if (section) {
            out_.Pending() += "</section>\n";
        } else {
            AppendPageEnd(out_.Pending());
        }
        out_.Flush();
    }

  private:
    // The name in the heading and the page title. An empty path reads as "this computer"; for a
    // section it is the computer's name that WriteHtmlSection passed as the path.
    std::string Name() const { return sourcePath_.empty() ? "this computer" : sourcePath_; }

    // The cell's start tag; the user cell's title names every user, as the window's tooltip.
    static std::string CellStart(std::size_t column, const std::string& usersTitle) {
        // usersTitle is put into the attribute as it is, so it must come escaped, as UsersTitle
        // returns it. The class "user" is what the nouser rule hides, so both user variants carry
        // it.
        if (column == session_column::Marker) return "<td class=\"marker\">";
        if (column != session_column::User) return "<td>";
        if (usersTitle.empty()) return "<td class=\"user\">";
        return "<td class=\"user\" title=\"" + usersTitle + "\">";
    }

    // Every user of the session, escaped for an attribute; empty for one user or none.
    static std::string UsersTitle(const SessionRow& row) {
        std::string title;
        // One user needs no title, since the title serves to list several. With two or more, the
        // names are joined by kCsvListSeparator.
        if (row.users.size() < 2) return title;
        for (const SessionUser& user : row.users) {
            if (!title.empty()) title += kCsvListSeparator;
            AppendHtmlText(title, UserNameToUtf8(user.name));
        }
        return title;
    }

    // The four panes with the exact values their whole hours hide, then the off time.
    void WriteFigures(const RefreshEnd& end, const ReportDocument& doc) {
        // Pane i and tip i belong together, so doc.panes may not be longer than end.summary.tips.
        // A pane with an empty tip gets no small line.
        std::string& html = out_.Pending();
        html += "<ul class=\"figures\">";
        for (std::size_t i = 0; i < doc.panes.size(); ++i) {
            html += "<li>";
            AppendHtmlText(html, doc.panes[i]);
            if (!end.summary.tips[i].empty()) {
                html += "<small>";
                AppendHtmlText(html, Cp936ToUtf8(end.summary.tips[i]));
                html += "</small>";
            }
            html += "</li>";
        }
        html += "<li>off between sessions<small>";
        AppendHtmlText(html, Cp936ToUtf8(HoursMinutesText(doc.offSeconds, texts_.FFigureHourUnit,
                                                          texts_.suffixes.minute)));
        html += "</small></li>";
        // The share is optional, and without one the whole item is left out rather than shown as
        // zero.
        if (doc.awakeShare) {
            html += "<li>awake<small>";
            html += Percent(*doc.awakeShare);
            html += " of the span</small></li>";
        }
        html += "</ul>\n";
    }

    // The accounts' signed-in hours per day, when any account has time, with a legend of their
    // colours.
    void WriteUserChart() {
        const UserTimes times = users_.Result();
        // Accounts whose time is entirely of unknown length count zero seconds, so a log with only
        // such accounts gets neither chart nor legend.
        const bool any = std::any_of(times.accounts.begin(), times.accounts.end(),
                                     [](const AccountTime& a) { return a.seconds > 0; });
        if (!any) return;
        std::string& html = out_.Pending();
        html += "<h2>Hours signed in per day, by account</h2><div class=\"chartbox\">";
        html += UserChartSvg(times, texts_);
        html += "</div><p class=\"legend\">";
        // The legend takes its colours by the same account index as UserChartSvg, which ties a
        // swatch to its bars. There are eight colours, so the ninth account (index 8) shares that
        // of the first. The colour is written inline because the style sheet has no rule per
        // account.
        for (std::size_t a = 0; a < times.accounts.size(); ++a) {
            html += "<span style=\"background:";
            html += UserChartColour(a);
            html += "\"></span>";
            AppendHtmlText(html, UserNameToUtf8(times.accounts[a].name));
        }
        html += "<span class=\"unknown\"></span>";
        html += kUnknownSignInLegend;
        html += "</p>\n";
    }

    // Copies the buffered rows to the output in blocks of at most 64 KiB, so that a long table is
    // not held in memory whole. Rows of 150 KiB go in three reads: 64, 64 and 22.
    void CopyRows() {
        constexpr std::size_t kBlock = 64 * 1024;
        std::string block;
        for (uint64_t at = 0; at < rows_.Size(); at += block.size()) {
            // The minimum is taken in 64 bits before the cast, so a large remainder cannot be cut
            // short. ReadAt must leave in block just the bytes it read, because the loop advances
            // by the block's size.
            rows_.ReadAt(
                at, static_cast<std::size_t>(std::min<uint64_t>(kBlock, rows_.Size() - at)), block);
            out_.Pending() += block;
            out_.FlushWhenFull();
        }
    }

    std::string kind_, sourcePath_;
    // Held by reference, so the caller's texts must outlive the writer.
    const VantorTexts& texts_;
    // The finished rows, already escaped and in the order they came; CopyRows copies them without
    // change.
    SpillBuffer rows_;
    ReportOutput out_;
    RowDecoder decode_;
    // The row being built, a member so that its storage can be used again for the next one.
    std::string row_;
    DayTally days_;
    UserTally users_;
    TDateTime newerStart_ = 0;  ///< SpanDate of the session written before
    // Unset until the first row, which is also how Finish tells that there is a span to show.
    std::optional<TDateTime> spanEnd_;
    // Has a meaning only once spanEnd_ is set.
    TDateTime spanStart_ = 0;
};

// The report of source, as a page or as a section of one.
ScanOutcome WriteHtml(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                      char timeSeparator, LogOrigin origin, const std::string& sourcePath,
                      const SessionFilter& filter, std::ostream& out, bool section) {
    // The callback holds html by reference, which is sound because the writer lives until the end
    // of this function. Finish waits for StreamRefresh to return, since it needs the final figures
    // and how the scan ended.
    HtmlWriter html(source.Kind(), sourcePath, localTime, texts, out);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&html](const TVantorData& record, const SessionRow& row) { html.Write(record, row); },
        filter);
    if (end.scan.opened) html.Finish(end, section);
    return end.scan;
}

}  // namespace

ScanOutcome WriteHtmlReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                            char timeSeparator, LogOrigin origin, const std::string& sourcePath,
                            const SessionFilter& filter, std::ostream& out) {
    return WriteHtml(source, localTime, texts, timeSeparator, origin, sourcePath, filter, out,
                     false);
}

// The computer's name takes the place of the path, so it becomes the section's heading.
ScanOutcome WriteHtmlSection(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const std::string& computer,
                             const SessionFilter& filter, std::ostream& out) {
    return WriteHtml(source, localTime, texts, timeSeparator, origin, computer, filter, out, true);
}

// Call this first, then WriteHtmlSection for each computer, then WriteHtmlPageEnd, all on the same
// stream. Each call flushes its own output, so the parts land in the order of the calls.
void WriteHtmlPageStart(std::string_view title, std::ostream& out) {
    ReportOutput output(out);
    AppendPageStart(output.Pending(), title);
    output.Flush();
}

void WriteHtmlPageEnd(std::ostream& out) {
    ReportOutput output(out);
    AppendPageEnd(output.Pending());
    output.Flush();
}
