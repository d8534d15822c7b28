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
#include "report/report_document.h"
#include "report/terminal_text.h"
#include "report_run.h"
#include "shared/text_encoding.h"
#include "support/evt_writer.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

using Json = nlohmann::ordered_json;

/// The Refresh of the window over the log, decoded for printing.
struct WholeRefresh {
    RefreshResult refresh;
    std::vector<ReportDocument::Session> sessions;
    std::string kind;
};

WholeRefresh RefreshOf(const std::string& path) {
    std::string error;
    const std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    EXPECT_TRUE(source) << error;
    TSessionList history;
    WholeRefresh whole{RunRefresh(*source, LocalTimeRule::Fixed(480), history, DefaultVantorTexts(),
                                  RegionalTimeSeparator(), UserColumnState{}),
                       {},
                       source->Kind()};
    SessionDecoder decode;
    for (std::size_t i = 0; i < whole.refresh.list.rows.size(); ++i) {
        decode(whole.refresh.list.rows[i], history[i].RunSeconds, whole.sessions.emplace_back());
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
    for (const auto& s : whole.sessions) {
        sessions.push_back({{"marker", static_cast<int>(s.marker)},
                            {"boot", s.boot},
                            {"shutdown", s.shutdown},
                            {"run_time", s.runTime},
                            {"user", s.user},
                            {"status", s.status},
                            {"run_seconds", s.runSeconds}});
    }
    Json chart = Json::array();
    for (const auto& p : whole.refresh.chart)
        chart.push_back({{"label", p.label}, {"hours", p.hours}});
    const SummaryFigures& f = whole.refresh.summary;
    const Json report = {
        {"source", {{"kind", whole.kind}, {"path", path}}},
        {"offset_minutes", 480},
        {"sessions", sessions},
        {"chart", chart},
        {"complete", whole.refresh.scan.complete},
        {"user_column_visible", whole.refresh.userColumn.width > 0},
        {"summary",
         {{"records", f.records},
          {"days", f.days},
          {"total_hours", f.totalHours},
          {"average_hours", f.averageHours},
          {"panes", Panes(whole.refresh)}}},
    };
    return report.dump() + '\n';
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string CsvOf(const WholeRefresh& whole) {
    std::string csv = "marker,boot,shutdown,run_time,user,status,run_seconds\r\n";
    for (const auto& s : whole.sessions) {
        csv += std::to_string(static_cast<int>(s.marker)) + ',' + CsvField(s.boot) + ',' +
               CsvField(s.shutdown) + ',' + CsvField(s.runTime) + ',' + CsvField(s.user) + ',' +
               CsvField(s.status) + ',' + std::to_string(s.runSeconds) + "\r\n";
    }
    return csv;
}

std::string TableOf(const WholeRefresh& whole) {
    const bool userShown = whole.refresh.userColumn.width > 0;
    std::vector<std::vector<std::string>> lines = {
        {"", "开机时间", "关机时间", "运行时长", "信息"}};
    if (userShown) lines[0].insert(lines[0].begin() + 4, "登录用户");
    for (const auto& s : whole.sessions) {
        std::vector<std::string> line = {static_cast<int>(s.marker) == 0 ? "" : "!", s.boot,
                                         s.shutdown, s.runTime, EscapeControlCharacters(s.status)};
        if (userShown) line.insert(line.begin() + 4, EscapeControlCharacters(s.user));
        lines.push_back(std::move(line));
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

void ExpectEveryFormatAsTheRefresh(const std::string& path, int status) {
    const WholeRefresh whole = RefreshOf(path);
    const struct {
        const char* format;
        std::string expected;
    } formats[] = {
        {"json", JsonOf(whole, path)},
        {"csv", CsvOf(whole)},
        {"table", TableOf(whole)},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const ReportRun run = Report({"--format", f.format, "--offset", "480", path});
        EXPECT_EQ(run.status, status) << run.err;
        // Compared whole, not through EXPECT_EQ, which would print megabytes when they differ.
        EXPECT_TRUE(run.out == f.expected)
            << "first difference at byte "
            << std::mismatch(run.out.begin(), run.out.end(), f.expected.begin(), f.expected.end())
                       .first -
                   run.out.begin()
            << " of " << run.out.size() << " (expected " << f.expected.size() << ")";
    }
}

TEST(ReportStream, GivesTheRefreshForALongWtmpCutShort) {
    ScratchFile file("stream.wtmp");
    WriteLargeWtmp(file.path(), 60'000, 9);
    // A login record cut short at the end: every whole record is still reported, exit status 3.
    const auto cut = EncodeWtmpRecord(LoginEntry("cut", "pts/1", 1));
    std::ofstream(file.path(), std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(cut.data()), 100);
    const WholeRefresh whole = RefreshOf(file.path());
    // Enough sessions that the chart points and the table rows wait in temporary files.
    ASSERT_GT(whole.sessions.size(), 6'000u);
    EXPECT_TRUE(whole.refresh.userColumn.width > 0);
    ExpectEveryFormatAsTheRefresh(file.path(), 3);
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
