// Every format of the report is written while the log is read, apart from the Refresh that the
// window runs over the whole history: both must give the same sessions, chart and figures,
// damage and all. The expected texts are built here from the Refresh, the whole document at
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/time/local_clock.h"
#include "refresh/refresh_pipeline.h"
#include "refresh/session_columns.h"
#include "report/report_formats.h"
#include "report/row_decoder.h"
#include "report/session_end_fields.h"
#include "report/session_instants.h"
#include "report/terminal_text.h"
#include "report_run.h"
#include "shared/text_encoding.h"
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
    bool clockSetBack = false;
    TVantorData record;
};

/// The Refresh of the window over the log, decoded for printing.
struct WholeRefresh {
    RefreshResult refresh;
    std::vector<PrintedSession> sessions;
    std::string kind;
};

WholeRefresh RefreshOf(const std::string& path) {
    ReadProblem error;
    const std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    EXPECT_TRUE(source) << error;
    TSessionList history;
    WholeRefresh whole{RunRefresh(*source, LocalTimeRule::Fixed(480), history, DefaultVantorTexts(),
                                  RegionalTimeSeparator(), UserColumnState{}, LogOrigin::Saved),
                       {},
                       source->Kind()};
    RowDecoder decode;
    for (std::size_t i = 0; i < whole.refresh.list.rows.size(); ++i) {
        const SessionRow& row = whole.refresh.list.rows[i];
        PrintedSession& session = whole.sessions.emplace_back();
        session.marker = row.marker;
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            if (kSessionColumns[c].text != ColumnText::Marker) session.texts[c] = decode(row, c);
        }
        session.runSeconds = history[i].RunSeconds;
        session.clockSetBack = row.clockSetBack;
        session.record = history[i];
    }
    return whole;
}

std::vector<std::string> Panes(const RefreshResult& refresh) {
    std::vector<std::string> panes;
    for (const auto& caption : refresh.summary.captions) panes.push_back(Cp936ToUtf8(caption));
    return panes;
}

std::string JsonOf(const WholeRefresh& whole, const std::string& path) {
    Json sessions = Json::array();
    int64_t totalSeconds = 0;
    for (const auto& s : whole.sessions) {
        Json session = Json::object();
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            const std::string key(kSessionColumns[c].key);
            if (kSessionColumns[c].text == ColumnText::Marker) {
                session[key] = static_cast<int>(s.marker);
            } else {
                session[key] = s.texts[c];
            }
        }
        session[std::string(kRunSecondsKey)] = s.clockSetBack ? Json(nullptr) : Json(s.runSeconds);
        std::string end;
        AppendEndFieldsJson(end, s.record);
        const Json endFields = Json::parse("{" + end.substr(1) + "}");
        for (const auto& item : endFields.items()) {
            session[item.key()] = item.value();
        }
        const auto instant = [](TDateTime local, int32_t offset) {
            return IsTimeSet(local) ? Json(IsoDateTime(local, offset)) : Json(nullptr);
        };
        const auto utc = [](TDateTime local, int32_t offset) {
            return IsTimeSet(local) ? Json(UnixSeconds(local, offset)) : Json(nullptr);
        };
        const TVantorData& r = s.record;
        session["boot_iso"] = instant(r.BootTime, r.BootOffsetSeconds);
        session["boot_utc"] = utc(r.BootTime, r.BootOffsetSeconds);
        session["shutdown_iso"] = instant(r.ShutdownTime, r.ShutdownOffsetSeconds);
        session["shutdown_utc"] = utc(r.ShutdownTime, r.ShutdownOffsetSeconds);
        session["status_key"] = nullptr;
        for (const auto& [text, key] : kStatusKeys) {
            if (DefaultVantorTexts().*text == r.Status) session["status_key"] = key;
        }
        session["clock_set_back"] = s.clockSetBack;
        totalSeconds += s.runSeconds;
        sessions.push_back(session);
    }
    Json chart = Json::array();
    for (const auto& p : whole.refresh.chart)
        chart.push_back({{"label", p.label}, {"hours", p.hours}});
    Json days = Json::array();
    for (const DayPoint& d : whole.refresh.days) {
        days.push_back({{"date", PeriodLabel(d.day, ChartPeriod::Day)},
                        {"seconds", d.seconds},
                        {"hours", static_cast<double>(d.seconds) / 3600.0},
                        {"unknown", d.unknown}});
    }
    const SummaryFigures& f = whole.refresh.summary;
    const Json report = {
        {"format_version", 1},
        {"source", {{"kind", whole.kind}, {"path", path}}},
        {"offset_minutes", 480},
        {"sessions", sessions},
        {"chart", chart},
        {"days", days},
        {"complete", whole.refresh.scan.complete},
        {"problem", whole.refresh.scan.complete ? Json(nullptr)
                                                : Json(EnglishText(whole.refresh.scan.problem))},
        {"user_column_visible", whole.refresh.userColumn.width > 0},
        {"summary",
         {{"records", f.records},
          {"days", f.days},
          {"total_hours", f.totalHours},
          {"total_seconds", totalSeconds},
          {"average_hours", f.averageHours},
          {"panes", Panes(whole.refresh)}}},
    };
    return report.dump() + '\n';
}

std::string CsvField(const std::string& text) {
    const std::string guarded =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos
            ? "'" + text
            : text;
    if (guarded.find_first_of(",\"\r\n") == std::string::npos) return guarded;
    std::string quoted = "\"";
    for (char c : guarded) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string CsvOf(const WholeRefresh& whole) {
    std::string csv;
    for (const SessionColumn& column : kSessionColumns) csv += std::string(column.key) + ',';
    csv += std::string(kRunSecondsKey);
    AppendEndFieldNames(csv);
    csv += "\r\n";
    for (const auto& s : whole.sessions) {
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            csv += kSessionColumns[c].text == ColumnText::Marker
                       ? std::to_string(static_cast<int>(s.marker))
                       : CsvField(s.texts[c]);
            csv += ',';
        }
        if (!s.clockSetBack) csv += std::to_string(s.runSeconds);
        AppendEndFields(csv, s.record);
        csv += "\r\n";
    }
    return csv;
}

std::string TableOf(const WholeRefresh& whole) {
    const bool userShown = whole.refresh.userColumn.width > 0;
    std::vector<std::vector<std::string>> lines = {
        {"", "开机时间", "关机时间", "运行时长", "登录用户", "信息"}};
    for (const auto& s : whole.sessions) {
        std::vector<std::string>& line = lines.emplace_back();
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            line.push_back(kSessionColumns[c].text == ColumnText::Marker
                               ? std::string(s.marker == SessionMarker::Normal ? "" : "!")
                               : EscapeControlCharacters(s.texts[c]));
        }
    }
    if (!userShown) {
        for (auto& line : lines) line.erase(line.begin() + session_column::User);
    }
    std::vector<std::size_t> widths(lines[0].size(), 0);
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
        }
    }
    std::string table;
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            table += line[c];
            if (c + 1 < line.size()) table.append(widths[c] - DisplayWidth(line[c]) + 2, ' ');
        }
        table += '\n';
    }
    const std::vector<std::string> panes = Panes(whole.refresh);
    return table + panes[0] + "  " + panes[1] + "  " + panes[2] + "  " + panes[3] + '\n';
}

std::string Expected(const WholeRefresh& whole, const std::string& path, ReportKind kind) {
    switch (kind) {
        case ReportKind::Table:
            return TableOf(whole);
        case ReportKind::Csv:
            return CsvOf(whole);
        case ReportKind::Json:
            return JsonOf(whole, path);
    }
    return {};
}

void ExpectEveryFormatAsTheRefresh(const std::string& path, int status) {
    const WholeRefresh whole = RefreshOf(path);
    for (const ReportFormat& format : kReportFormats) {
        SCOPED_TRACE(std::string(format.name));
        const std::string expected = Expected(whole, path, format.kind);
        const ReportRun run =
            Report({"--format", std::string(format.name), "--offset", "480", path});
        EXPECT_EQ(run.status, status) << run.err;
        // Compared whole, not through EXPECT_EQ, which would print megabytes when they differ.
        EXPECT_TRUE(run.out == expected)
            << "first difference at byte "
            << std::mismatch(run.out.begin(), run.out.end(), expected.begin(), expected.end())
                       .first -
                   run.out.begin()
            << " of " << run.out.size() << " (expected " << expected.size() << ")";
    }
}

TEST(ReportStream, GivesTheRefreshForALongWtmpCutShort) {
    ScratchFile file("stream.wtmp");
    WriteLargeWtmp(file.path(), 60'000, 9);
    // A login record cut short at the end: every whole record is reported, and it is no damage.
    const auto cut = EncodeWtmpRecord(LoginEntry("cut", "pts/1", 1));
    std::ofstream(file.path(), std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(cut.data()), 100);
    const WholeRefresh whole = RefreshOf(file.path());
    // Enough sessions that the chart points and the table rows wait in temporary files.
    ASSERT_GT(whole.sessions.size(), 6'000u);
    EXPECT_TRUE(whole.refresh.userColumn.width > 0);
    ExpectEveryFormatAsTheRefresh(file.path(), 0);
}

TEST(ReportStream, GivesTheRefreshForALongEvt) {
    ScratchFile file("stream.evt");
    const LargeEvtCounts counts = WriteLargeEvt(file.path(), 30'000, 9);
    ASSERT_GT(counts.boots, 100u);
    ExpectEveryFormatAsTheRefresh(file.path(), 0);
}

TEST(ReportStream, GivesTheRefreshForShortLogs) {
    const std::vector<WtmpEntry> noUser = {BootEntry(1709769600), ShutdownEntry(1709773200),
                                           BootEntry(1709780000)};
    // A user seen before the oldest boot makes a record with no time, which the list drops.
    const std::vector<WtmpEntry> userBeforeBoot = {
        LoginEntry("early", "tty1", 1709700000), ShutdownEntry(1709760000), BootEntry(1709769600),
        LoginEntry("anna", "tty1", 1709769700), ShutdownEntry(1709773200)};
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
        ExpectEveryFormatAsTheRefresh(file.path(), 0);
    }
}

}  // namespace
