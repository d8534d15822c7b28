// Every format of the report is written while the log is read, apart from the Refresh that the
// window runs over the whole history: both must give the same sessions, chart and figures,
// damage and all. Each report is read back and compared with the Refresh's own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "history/logs/log_file.h"
#include "history/time/date_time.h"
#include "history/time/durations.h"
#include "history/time/local_clock.h"
#include "refresh/refresh_pipeline.h"
#include "refresh/session_columns.h"
#include "refresh/user_time.h"
#include "report/html_text.h"
#include "report/report_formats.h"
#include "report/row_decoder.h"
#include "report/session_end_fields.h"
#include "report/session_instants.h"
#include "report/terminal_text.h"
#include "report_run.h"
#include "shared/text_encoding.h"
#include "support/csv_header.h"
#include "support/evt_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

using Json = nlohmann::ordered_json;

/// One session of the Refresh as the reports print it: each column's text in UTF-8 (the
/// marker's empty), the run time in seconds, and the completed record, whose end fields the
/// reports add (their texts are checked on their own in session_end_fields_test.cpp).
struct PrintedSession {
    SessionMarker marker = SessionMarker::Normal;
    std::array<std::string, kSessionColumns.size()> texts;
    int64_t runSeconds = 0;
    // When set, the reports give no run time: null in JSON and an empty field in CSV, whatever
    // runSeconds holds.
    bool clockSetBack = false;
    // The seconds the machine was off before this session. Empty where there is no such figure,
    // which is not the same as 0.
    std::optional<int64_t> offSeconds;
    TVantorData record;
};

/// The Refresh of the window over the log, decoded for printing.
struct WholeRefresh {
    RefreshResult refresh;
    std::vector<PrintedSession> sessions;
    // What the open source says it is, which the JSON report must repeat as the kind of its
    // source.
    std::string kind;
};

// Opens the log and runs the window's Refresh over it with a fixed offset of 480 minutes. The
// reports below are run with --offset 480, and the two must stay the same or local times and days
// would differ.
WholeRefresh RefreshOf(const std::string& path) {
    ReadProblem error;
    const std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    EXPECT_TRUE(source) << error;
    TSessionList history;
    // The members are initialised in the order written, so the Refresh has filled history and
    // finished reading before Kind is asked.
    WholeRefresh whole{RunRefresh(*source, LocalTimeRule::Fixed(480), history, DefaultVantorTexts(),
                                  RegionalTimeSeparator(), UserColumnState{}, LogOrigin::Saved),
                       {},
                       source->Kind()};
    RowDecoder decode;
    // Row i and history[i] are the same session: the row holds what the list shows, the record the
    // values behind it.
    for (std::size_t i = 0; i < whole.refresh.list.rows.size(); ++i) {
        const SessionRow& row = whole.refresh.list.rows[i];
        PrintedSession& session = whole.sessions.emplace_back();
        session.marker = row.marker;
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            // The marker column has no text to decode; each format prints it in its own way from
            // the marker.
            if (kSessionColumns[c].text != ColumnText::Marker) session.texts[c] = decode(row, c);
        }
        session.runSeconds = history[i].RunSeconds;
        session.clockSetBack = row.clockSetBack;
        session.offSeconds = row.offSeconds;
        // A copy, because history ends with this function.
        session.record = history[i];
    }
    return whole;
}

// The four summary captions, turned from code page 936 into the UTF-8 that the reports print.
std::vector<std::string> Panes(const RefreshResult& refresh) {
    std::vector<std::string> panes;
    for (const auto& caption : refresh.summary.captions) panes.push_back(Cp936ToUtf8(caption));
    return panes;
}

/// Each account's time over the listed sessions, summed here from the Refresh's records.
UserTimes UserTimesOfRefresh(const WholeRefresh& whole) {
    // The tally splits time by local day, so it needs the same 480 minutes as the Refresh.
    UserTally tally(LocalTimeRule::Fixed(480));
    for (const PrintedSession& s : whole.sessions) tally.Add(s.record);
    return tally.Result();
}

// The accounts as the JSON summary should list them, in the tally's own order. The first and last
// times are each given with their own offset, as the two may differ in a zone that changes its
// clocks.
Json UserTimeJson(const WholeRefresh& whole) {
    Json accounts = Json::array();
    const auto time = [](uint32_t stamp, int32_t offset) {
        // A stamp of 0 means that there is no time, and becomes null instead of a date in 1970.
        return stamp == 0 ? Json(nullptr) : Json(IsoDateTime(StampToLocal(stamp, offset), offset));
    };
    for (const AccountTime& a : UserTimesOfRefresh(whole).accounts) {
        accounts.push_back({{"name", UserNameToUtf8(a.name)},
                            {"seconds", a.seconds},
                            {"days_used", a.daysUsed},
                            {"first", time(a.first, a.firstOffset)},
                            {"last", time(a.last, a.lastOffset)}});
    }
    return accounts;
}

// The accounts that one day of the JSON report should list. The seconds and unknown lists of a day
// are indexed like the accounts, so place a means the same account in all three; a day that is not
// found gives an empty array.
Json DayUsersJson(const UserTimes& times, int64_t day) {
    Json users = Json::array();
    for (const UserDayPoint& d : times.days) {
        if (d.day != day) continue;
        for (std::size_t a = 0; a < times.accounts.size(); ++a) {
            // An account with no seconds is still listed if part of its day is unknown: 0 with
            // unknown set is kept, 0 without it is left out.
            if (d.seconds[a] == 0 && !d.unknown[a]) continue;
            users.push_back({{"name", UserNameToUtf8(times.accounts[a].name)},
                             {"seconds", d.seconds[a]},
                             {"unknown", static_cast<bool>(d.unknown[a])}});
        }
    }
    return users;
}

// Each report is read back here, as a program reading it would, and its values compared with
// the Refresh's rows, chart and figures: no text is written here the way the writers write it.

void ExpectJsonAsTheRefresh(const std::string& out, const WholeRefresh& whole,
                            const std::string& path) {
    // Asks for a discarded value instead of an exception, so that a report that does not parse
    // ends this check alone and the other formats are still compared.
    const Json report = Json::parse(out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << "the JSON does not parse";
    // An ordered_json compares its keys in order too, so this, like the summary below, also fails
    // if the keys change places.
    EXPECT_EQ(report["source"], Json({{"kind", whole.kind}, {"path", path}}));
    EXPECT_EQ(report["offset_minutes"], 480);
    const Json& sessions = report["sessions"];
    // Stops on a different count, as the loop uses one index for both lists.
    ASSERT_EQ(sessions.size(), whole.sessions.size());
    for (std::size_t i = 0; i < whole.sessions.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        const Json& session = sessions[i];
        const PrintedSession& s = whole.sessions[i];
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            const std::string key(kSessionColumns[c].key);
            if (kSessionColumns[c].text == ColumnText::Marker) {
                EXPECT_EQ(session[key], static_cast<int>(s.marker));
            } else {
                EXPECT_EQ(session[key], s.texts[c]) << key;
            }
        }
        // A run time measured over a clock that was set back is no figure, so null is expected
        // even though the record holds a number.
        EXPECT_EQ(session[std::string(kRunSecondsKey)],
                  s.clockSetBack ? Json(nullptr) : Json(s.runSeconds));
        // The end fields' own texts are checked in session_end_fields_test.cpp.
        std::string end;
        AppendEndFieldsJson(end, s.record);
        // The appended text starts with the comma that parts it from the field before. Dropping
        // that and adding braces makes an object, whose fields are then looked up in the session
        // one by one.
        const Json endFields = Json::parse("{" + end.substr(1) + "}");
        for (const auto& item : endFields.items()) {
            EXPECT_EQ(session[item.key()], item.value()) << item.key();
        }
        const TVantorData& r = s.record;
        // An unset time is null in both forms. Boot and shutdown each use their own offset, so a
        // session that runs across a clock change still gives the right instant at either end.
        const auto instant = [](TDateTime local, int32_t offset) {
            return IsTimeSet(local) ? Json(IsoDateTime(local, offset)) : Json(nullptr);
        };
        const auto utc = [](TDateTime local, int32_t offset) {
            return IsTimeSet(local) ? Json(UnixSeconds(local, offset)) : Json(nullptr);
        };
        EXPECT_EQ(session["boot_iso"], instant(r.BootTime, r.BootOffsetSeconds));
        EXPECT_EQ(session["boot_utc"], utc(r.BootTime, r.BootOffsetSeconds));
        EXPECT_EQ(session["shutdown_iso"], instant(r.ShutdownTime, r.ShutdownOffsetSeconds));
        EXPECT_EQ(session["shutdown_utc"], utc(r.ShutdownTime, r.ShutdownOffsetSeconds));
        // The table pairs a member of the texts with a key. The record holds only the text shown,
        // so the key is found by comparing texts, and stays null for a status that none of them
        // matches.
        Json statusKey = nullptr;
        for (const auto& [text, key] : kStatusKeys) {
            if (DefaultVantorTexts().*text == r.Status) statusKey = key;
        }
        EXPECT_EQ(session["status_key"], statusKey);
        EXPECT_EQ(session["clock_set_back"], s.clockSetBack);
        EXPECT_EQ(session["off_seconds"], s.offSeconds ? Json(*s.offSeconds) : Json(nullptr));
    }
    const Json& chart = report["chart"];
    ASSERT_EQ(chart.size(), whole.refresh.chart.size());
    for (std::size_t i = 0; i < chart.size(); ++i) {
        EXPECT_EQ(chart[i]["label"], whole.refresh.chart[i].label) << "bar " << i;
        // Compared as exact numbers: what the report prints must be read back as the very same
        // double.
        EXPECT_EQ(chart[i]["hours"], whole.refresh.chart[i].hours) << "bar " << i;
    }
    const Json& days = report["days"];
    ASSERT_EQ(days.size(), whole.refresh.days.size());
    // Summed once for all the days, since the tally goes through every session.
    const UserTimes userTimes = UserTimesOfRefresh(whole);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayPoint& d = whole.refresh.days[i];
        EXPECT_EQ(days[i]["date"], PeriodLabel(d.day, ChartPeriod::Day)) << "day " << i;
        EXPECT_EQ(days[i]["seconds"], d.seconds) << "day " << i;
        // The same division as the report's hours must come from, so no tolerance is needed.
        EXPECT_EQ(days[i]["hours"], static_cast<double>(d.seconds) / 3600.0) << "day " << i;
        EXPECT_EQ(days[i]["unknown"], d.unknown) << "day " << i;
        EXPECT_EQ(days[i]["users"], DayUsersJson(userTimes, d.day)) << "day " << i;
    }
    const ScanOutcome& scan = whole.refresh.scan;
    EXPECT_EQ(report["complete"], scan.complete);
    // The problem is null exactly when the scan was complete; otherwise it is the English text of
    // what stopped it.
    EXPECT_EQ(report["problem"], scan.complete ? Json(nullptr) : Json(EnglishText(scan.problem)));
    EXPECT_EQ(report["user_column_visible"], whole.refresh.userColumn.width > 0);
    const SummaryFigures& f = whole.refresh.summary;
    // total_seconds is taken from the list and the rest from the summary or the tally, so figures
    // worked out in different places must agree in one object.
    EXPECT_EQ(report["summary"],
              Json({{"records", f.records},
                    {"days", f.days},
                    {"total_hours", f.totalHours},
                    {"total_seconds", whole.refresh.list.totalSeconds},
                    {"average_hours", f.averageHours},
                    {"panes", Panes(whole.refresh)},
                    {"off_seconds", f.offSeconds},
                    {"awake_share", f.awakeShare ? Json(*f.awakeShare) : Json(nullptr)},
                    {"user_time", UserTimeJson(whole)}}));
}

/// The records of a CSV as RFC 4180 reads them, each a list of fields.
std::vector<std::vector<std::string>> CsvRecords(const std::string& csv) {
    std::vector<std::vector<std::string>> records;
    // A record has at least one field, so it starts with an empty one that the characters are
    // added to.
    std::vector<std::string> record(1);
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        // Within quotes, commas and line ends are text. Only a quote matters there: two in a row
        // stand for one, and a single one closes the field. So "a""b,c" is the one field a"b,c.
        if (quoted) {
            if (c != '"') {
                record.back() += c;
            } else if (i + 1 < csv.size() && csv[i + 1] == '"') {
                record.back() += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.emplace_back();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            // Only a CR and LF together end a record; either of them alone falls through and is
            // kept as text.
            records.push_back(std::move(record));
            // The record was moved from, so it is given its single empty field again before the
            // next one begins.
            record.assign(1, std::string());
            ++i;
        } else {
            record.back() += c;
        }
    }
    // After a final line end only the fresh empty field is left. Anything more is a line that was
    // never closed.
    EXPECT_EQ(record, std::vector<std::string>(1)) << "the last record does not end its line";
    return records;
}

void ExpectCsvAsTheRefresh(const std::string& out, const WholeRefresh& whole) {
    // The header is compared with its own line end included, so what follows it starts directly
    // with the first session and the record count can equal the session count.
    ASSERT_EQ(out.rfind(kCsvHeader, 0), 0u) << out.substr(0, 200);
    const std::vector<std::vector<std::string>> records =
        CsvRecords(out.substr(std::string_view(kCsvHeader).size()));
    ASSERT_EQ(records.size(), whole.sessions.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        const PrintedSession& s = whole.sessions[i];
        std::vector<std::string> expected;
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            // For the marker column this is empty, so the guard cannot touch it and the marker is
            // printed as a number. A text of -5 would be expected as '-5.
            const std::string& text = s.texts[c];
            // A text a spreadsheet would take for a formula comes after a quote mark.
            const bool guarded = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) !=
                                                      std::string_view::npos;
            expected.push_back(kSessionColumns[c].text == ColumnText::Marker
                                   ? std::to_string(static_cast<int>(s.marker))
                               : guarded ? "'" + text
                                         : text);
        }
        // The fields that follow the columns are the run time, the end fields and last the off
        // time, and expected is filled in that order.
        expected.push_back(s.clockSetBack ? "" : std::to_string(s.runSeconds));
        // The end fields' own texts are checked in session_end_fields_test.cpp.
        std::string end;
        AppendEndFields(end, s.record);
        // The leading comma goes and a line end is added, so the end fields read as one record.
        // Their quoting is undone by the same reader as the report's, and plain values are
        // compared.
        const std::vector<std::string> endFields = CsvRecords(end.substr(1) + "\r\n").front();
        expected.insert(expected.end(), endFields.begin(), endFields.end());
        expected.push_back(s.offSeconds ? std::to_string(*s.offSeconds) : "");
        // Compares whole records, so a field too many or too few fails as well as a wrong one.
        EXPECT_EQ(records[i], expected);
    }
}

/// The text of line from terminal column from up to column to, without the spaces that pad it.
std::string CellAt(const std::string& line, std::size_t from, std::size_t to) {
    // column counts places on the terminal and i counts bytes; the two part as soon as a character
    // is not ASCII. A Chinese character, for instance, takes three bytes in UTF-8 and two columns.
    std::size_t column = 0, begin = std::string::npos, i = 0;
    while (i < line.size() && column < to) {
        // The cell starts at the first character that stands at or after from.
        if (column >= from && begin == std::string::npos) begin = i;
        const auto lead = static_cast<unsigned char>(line[i]);
        // The first byte of a UTF-8 character gives its length, and i moves by whole characters,
        // so it stands on a first byte each time.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        column += DisplayWidth(std::string_view(line).substr(i, length));
        i += length;
    }
    // The line ended before this column began, as it may when the last cells are empty.
    if (begin == std::string::npos) return {};
    std::string cell = line.substr(begin, i - begin);
    // In a cell of spaces alone nothing is found, and npos + 1 is 0, so the whole cell is erased.
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
}

// Reads the table by the places of its captions instead of fixed widths, so the check holds
// however wide the columns are made.
void ExpectTableAsTheRefresh(const std::string& out, const WholeRefresh& whole) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        ASSERT_NE(next, std::string::npos) << "the last line does not end";
        lines.push_back(out.substr(at, next - at));
    }
    // Two lines more than the sessions: the header above them and the summary below.
    ASSERT_EQ(lines.size(), whole.sessions.size() + 2);
    // The header places the columns: each starts where its caption does.
    const bool userShown = whole.refresh.userColumn.width > 0;
    std::vector<std::size_t> columns;  // places in kSessionColumns
    std::vector<std::size_t> starts;   // terminal columns
    for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
        // A hidden user column is missing from the header too, so looking for its caption would
        // fail.
        if (c == session_column::User && !userShown) continue;
        const std::string caption = Cp936ToUtf8(std::string(kSessionColumns[c].caption));
        const std::size_t at = caption.empty() ? 0 : lines[0].find(caption);
        ASSERT_NE(at, std::string::npos) << caption;
        columns.push_back(c);
        // The place found is in bytes, while the cells are cut by terminal column, so the width of
        // the text before the caption is measured.
        starts.push_back(DisplayWidth(std::string_view(lines[0]).substr(0, at)));
    }
    // Closes the last column: it runs to the end of the line, and starts[k + 1] exists for it too.
    starts.push_back(std::string::npos);
    for (std::size_t i = 0; i < whole.sessions.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        const PrintedSession& s = whole.sessions[i];
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::size_t c = columns[k];
            // A line break in a text would split its row in two, so the table is expected to show
            // control characters escaped.
            const std::string expected =
                kSessionColumns[c].text == ColumnText::Marker
                    ? std::string(s.marker == SessionMarker::Normal ? "" : "!")
                    : EscapeControlCharacters(s.texts[c]);
            EXPECT_EQ(CellAt(lines[i + 1], starts[k], starts[k + 1]), expected)
                << kSessionColumns[c].key << " in " << lines[i + 1];
        }
    }
    const std::vector<std::string> panes = Panes(whole.refresh);
    // The summary line is the four captions with two spaces between them and nothing else.
    EXPECT_EQ(lines.back(), panes[0] + "  " + panes[1] + "  " + panes[2] + "  " + panes[3]);
}

// The cells of each row of the page's sessions table, as the page holds them (escaped).
std::vector<std::vector<std::string>> HtmlRows(const std::string& html) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t body = html.find("<tbody>");
    const std::size_t bodyEnd = html.find("</tbody>");
    // Without a table there are no rows, and the caller's count then fails unless there are no
    // sessions either.
    if (body == std::string::npos || bodyEnd == std::string::npos) return rows;
    std::string_view table = std::string_view(html).substr(body, bodyEnd - body);
    // The tag is searched for without its closing bracket, so a row may carry attributes; the same
    // goes for the cells, whose text starts after the next bracket.
    for (std::size_t row; (row = table.find("<tr")) != std::string_view::npos;) {
        const std::size_t rowEnd = table.find("</tr>", row);
        std::string_view cells = table.substr(row, rowEnd - row);
        std::vector<std::string>& out = rows.emplace_back();
        for (std::size_t cell; (cell = cells.find("<td")) != std::string_view::npos;) {
            const std::size_t open = cells.find('>', cell) + 1;
            const std::size_t close = cells.find("</td>", open);
            out.emplace_back(cells.substr(open, close - open));
            // Leaves the closing tag at the front, which the search for the next cell cannot
            // match, so each turn moves on by one cell.
            cells.remove_prefix(close);
        }
        table.remove_prefix(rowEnd);
    }
    return rows;
}

void ExpectHtmlAsTheRefresh(const std::string& html, const WholeRefresh& whole) {
    const std::vector<std::vector<std::string>> rows = HtmlRows(html);
    ASSERT_EQ(rows.size(), whole.sessions.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        const PrintedSession& s = whole.sessions[i];
        std::vector<std::string> expected;
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            std::string& cell = expected.emplace_back();
            if (kSessionColumns[c].text == ColumnText::Marker) {
                // Other markers leave the cell empty.
                if (s.marker == SessionMarker::Abnormal) cell = "!";
            } else {
                // The cells are taken from the page as they stand, so the expected text is escaped
                // with the page's own function: a < in a user name is &lt; on both sides.
                AppendHtmlText(cell, s.texts[c]);
            }
        }
        // One cell more than the list has columns: the off time, written as a duration and not in
        // seconds. A session without one has an empty cell.
        expected.push_back(
            s.offSeconds ? Cp936ToUtf8(FormatDuration(*s.offSeconds, DefaultVantorTexts().suffixes))
                         : "");
        EXPECT_EQ(rows[i], expected);
    }
    for (const std::string& pane : Panes(whole.refresh)) {
        EXPECT_NE(html.find(pane), std::string::npos) << pane;
    }
    // The page has a chart exactly when there are days to draw, so a log with no sessions must not
    // give an empty one.
    EXPECT_EQ(html.find("<svg") != std::string::npos, !whole.refresh.days.empty());
}

// Each line is the JSON report's session of its place, led by its computer and source.
void ExpectJsonLinesAsTheJson(const std::string& out, const std::string& json,
                              const std::string& path) {
    // Taken from the JSON report of the same log, which has its own check against the Refresh;
    // being equal to it ties these lines to the Refresh as well.
    const Json sessions = Json::parse(json, nullptr, false)["sessions"];
    std::istringstream lines(out);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        SCOPED_TRACE("line " + std::to_string(count));
        // Looks at the text itself to be sure that the computer comes first, whatever order a
        // parser would keep.
        EXPECT_EQ(line.rfind("{\"computer\":\"", 0), 0u) << line;
        Json session = Json::parse(line, nullptr, false);
        ASSERT_FALSE(session.is_discarded()) << line;
        EXPECT_FALSE(session["computer"].get<std::string>().empty());
        EXPECT_EQ(session["source"], path);
        // With the two added fields gone, what is left must equal the JSON session, the order of
        // its keys included.
        session.erase("computer");
        session.erase("source");
        // A line too many stops here, before the index passes the end of the sessions.
        ASSERT_LT(count, sessions.size());
        EXPECT_EQ(session, sessions[count]);
    }
    // The loop only proves the lines that exist; this finds sessions for which no line was
    // written.
    EXPECT_EQ(count, sessions.size());
    // getline accepts a last line without its end, so that end is checked apart. With no sessions
    // the output may be empty.
    EXPECT_TRUE(out.empty() || out.back() == '\n');
}

// Runs the Refresh once and holds each format to it. Each report is a run of its own that reads
// the log again, so none can lean on what another has worked out.
void ExpectEveryFormatAsTheRefresh(const std::string& path, int status) {
    const WholeRefresh whole = RefreshOf(path);
    for (const ReportFormat& format : kReportFormats) {
        SCOPED_TRACE(std::string(format.name));
        const ReportRun run =
            Report({"--format", std::string(format.name), "--offset", "480", path});
        // Checked without stopping, so a wrong status does not hide how the output itself differs.
        EXPECT_EQ(run.status, status) << run.err;
        switch (format.kind) {
            case ReportKind::Table:
                ExpectTableAsTheRefresh(run.out, whole);
                break;
            case ReportKind::Csv:
                ExpectCsvAsTheRefresh(run.out, whole);
                break;
            case ReportKind::Json:
                ExpectJsonAsTheRefresh(run.out, whole, path);
                break;
            case ReportKind::Html:
                ExpectHtmlAsTheRefresh(run.out, whole);
                break;
            case ReportKind::JsonLines:
                ExpectJsonLinesAsTheJson(
                    run.out, Report({"--format", "json", "--offset", "480", path}).out, path);
                break;
        }
    }
}

TEST(ReportStream, GivesTheRefreshForALongWtmpCutShort) {
    ScratchFile file("stream.wtmp");
    // The log is long enough to fill what the reports hold in memory, which the count below
    // confirms.
    WriteLargeWtmp(file.path(), 60'000, 9);
    // A login record cut short at the end: every whole record is reported, and it is no damage.
    const auto cut = EncodeWtmpRecord(LoginEntry("cut", "pts/1", 1));
    // Appends the first 100 bytes of the record behind the whole ones, as a log looks when its
    // last write was interrupted.
    std::ofstream(file.path(), std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(cut.data()), 100);
    const WholeRefresh whole = RefreshOf(file.path());
    // Enough sessions that the chart points and the table rows wait in temporary files.
    ASSERT_GT(whole.sessions.size(), 6'000u);
    // Makes sure that the table below is compared with its user column shown; the short logs
    // without a user cover the other layout.
    EXPECT_TRUE(whole.refresh.userColumn.width > 0);
    ExpectEveryFormatAsTheRefresh(file.path(), 0);
}

TEST(ReportStream, GivesTheRefreshForALongEvt) {
    ScratchFile file("stream.evt");
    const LargeEvtCounts counts = WriteLargeEvt(file.path(), 30'000, 9);
    // Guards against a writer that gives few sessions, with which the comparison would pass but
    // show little.
    ASSERT_GT(counts.boots, 100u);
    ExpectEveryFormatAsTheRefresh(file.path(), 0);
}

TEST(ReportStream, GivesTheRefreshForShortLogs) {
    // An hour's session, 6800 seconds off, then a boot with no shutdown after it. With no login,
    // no session has a user to show.
    const std::vector<WtmpEntry> noUser = {BootEntry(1709769600), ShutdownEntry(1709773200),
                                           BootEntry(1709780000)};
    // A user seen before the oldest boot makes a record with no time, which the list drops.
    const std::vector<WtmpEntry> userBeforeBoot = {
        LoginEntry("early", "tty1", 1709700000), ShutdownEntry(1709760000), BootEntry(1709769600),
        LoginEntry("anna", "tty1", 1709769700), ShutdownEntry(1709773200)};
    // No boot and no shutdown, so the reports have to cope with a login that belongs to no
    // session.
    const std::vector<WtmpEntry> onlyUser = {LoginEntry("early", "tty1", 1709700000)};
    const struct {
        const char* name;
        std::vector<WtmpEntry> log;
    } cases[] = {
        {"no record the scan takes", {RunLevelEntry(1709769600, '5')}},
        {"no user", noUser},
        {"a user before the oldest boot", userBeforeBoot},
        {"only a user", onlyUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("short.wtmp");
        WriteWtmp(file.path(), c.log);
        // Status 0 for these too: a log that holds no session is no failure.
        ExpectEveryFormatAsTheRefresh(file.path(), 0);
    }
}

}  // namespace
