// vantor-report given several logs, or folders of them: a report for each computer, each with
// the sessions its logs give read alone, in the forms a database loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_run.h"
#include "shared/computer_name.h"
#include "support/scratch_dir.h"
#include "support/test_paths.h"
#include "support/wtmp_writer.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr uint32_t kT0 = 1700000000;

std::vector<Json> JsonLines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// The real logs' folder: one JSON Lines line per session of each file read alone, by computer
// in the order of their names, each naming its computer; the notes beside them are skipped.
TEST(SeveralLogsReport, AFolderOfRealLogsGivesTheLinesOfEachFileReadAlone) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const ReportRun folder = Report({"-f", "jsonl", "--offset", "0", RealLogsDir()});
    EXPECT_EQ(folder.status, 3) << folder.err;  // the Windows 10 log is cut short
    EXPECT_NE(folder.err.find("vantor-report: 1 file skipped: no log\n"), std::string::npos);
    EXPECT_NE(folder.err.find("nanw01-win10-System.evtx: reading stopped: the file is cut short"),
              std::string::npos)
        << folder.err;

    std::map<std::string, std::vector<Json>> alone;  // by computer, so in the order of names
    for (const auto& entry : std::filesystem::directory_iterator(RealLogsDir())) {
        const ReportRun run = Report({"-f", "jsonl", "--offset", "0", entry.path().string()});
        if (run.status == 1) continue;  // no log
        const std::vector<Json> lines = JsonLines(run.out);
        ASSERT_FALSE(lines.empty()) << entry.path();
        std::vector<Json>& kept = alone[lines.front()["computer"]];
        kept.insert(kept.end(), lines.begin(), lines.end());
    }
    ASSERT_EQ(alone.size(), 6u);
    std::vector<Json> expected;
    for (const auto& [computer, lines] : alone)
        expected.insert(expected.end(), lines.begin(), lines.end());
    const std::vector<Json> lines = JsonLines(folder.out);
    EXPECT_EQ(lines, expected);
}

// The JSON object of several computers holds, for each, the object its log prints alone with
// the computer and the files read for it.
TEST(SeveralLogsReport, JsonHoldsEachComputersOwnObject) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const std::string win7 = RealLogsDir() + "/plaso-win7x64-System.evtx";
    const std::string xp = RealLogsDir() + "/plaso-winxp-SysEvent.Evt";
    const ReportRun run = Report({"-f", "json", "--offset", "0", xp, win7});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.out.rfind("{\"format_version\":1,\"computers\":[{", 0), 0u);
    ASSERT_EQ(run.out.back(), '\n');
    const Json report = Json::parse(run.out);
    ASSERT_EQ(report["computers"].size(), 2u);
    const struct {
        const char* computer;
        std::string file;
    } cases[] = {{"WKS-WIN764BITB.shieldbase.local", win7}, {"WKS-WINXP32BIT", xp}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].computer);
        Json element = report["computers"][i];
        EXPECT_EQ(element["computer"], cases[i].computer);
        EXPECT_EQ(element["sources"], Json::array({cases[i].file}));
        element.erase("computer");
        element.erase("sources");
        EXPECT_EQ(element, Json::parse(Report({"-f", "json", "--offset", "0", cases[i].file}).out));
    }
}

std::vector<std::string> CsvLines(const std::string& out) {
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(out.substr(at, end - at));
    }
    return lines;
}

// The CSV of several computers: one header, led by computer, and then each computer's lines as
// its log prints them alone, each led by that computer.
TEST(SeveralLogsReport, CsvLeadsEachLineWithItsComputer) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const std::string win7 = RealLogsDir() + "/plaso-win7x64-System.evtx";
    const std::string xp = RealLogsDir() + "/plaso-winxp-SysEvent.Evt";
    const ReportRun run = Report({"-f", "csv", "--bom", "--offset", "0", xp, win7});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected;
    for (const auto& [computer, file] :
         {std::pair{"WKS-WIN764BITB.shieldbase.local", win7}, std::pair{"WKS-WINXP32BIT", xp}}) {
        const std::vector<std::string> alone =
            CsvLines(Report({"-f", "csv", "--bom", "--offset", "0", file}).out);
        ASSERT_GT(alone.size(), 1u);
        if (expected.empty())
            expected.push_back(
                "\xEF\xBB\xBF"
                "computer," +
                alone[0].substr(3));
        for (std::size_t i = 1; i < alone.size(); ++i) {
            expected.push_back(std::string(computer) + "," + alone[i]);
        }
    }
    EXPECT_EQ(CsvLines(run.out), expected);
}

// A folder that holds one log prints, in every format, what that log prints named alone; the
// files that are no logs are only counted.
TEST(SeveralLogsReport, OneLogInAFolderPrintsAsTheLogAlone) {
    const ScratchDir dir("several_logs_one");
    const std::vector<WtmpEntry> log = {BootEntry(kT0), LoginEntry("ann", "tty1", kT0 + 60),
                                        ShutdownEntry(kT0 + 3600)};
    WriteWtmp(dir.Path("wtmp"), log);
    std::ofstream(dir.Path("README")) << "not a log\n";
    for (const ReportFormat& format : kReportFormats) {
        SCOPED_TRACE(std::string(format.name));
        const std::vector<std::string> options = {"-f", std::string(format.name), "--offset", "0"};
        std::vector<std::string> byFolder = options, byFile = options;
        byFolder.push_back(dir.path().string());
        byFile.push_back(dir.Path("wtmp"));
        const ReportRun folder = Report(byFolder), file = Report(byFile);
        EXPECT_EQ(folder.status, 0) << folder.err;
        EXPECT_EQ(folder.out, file.out);
        EXPECT_EQ(folder.err, "vantor-report: 1 file skipped: no log\n" + file.err);
    }
    const ScratchDir empty("several_logs_none");
    const ReportRun none = Report({empty.path().string()});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "vantor-report: no log to read\n");
}

// Login logs collected in host folders give those hosts, each with its own sessions.
TEST(SeveralLogsReport, LoginLogsInHostFoldersGiveTheirHosts) {
    const ScratchDir dir("several_logs_hosts");
    std::filesystem::create_directories(dir.Path("alpha"));
    std::filesystem::create_directories(dir.Path("beta"));
    WriteWtmp(dir.Path("alpha/wtmp"),
              std::vector<WtmpEntry>{BootEntry(kT0), ShutdownEntry(kT0 + 60)});
    WriteWtmp(dir.Path("beta/wtmp"),
              std::vector<WtmpEntry>{BootEntry(kT0), ShutdownEntry(kT0 + 120), BootEntry(kT0 + 200),
                                     ShutdownEntry(kT0 + 300)});
    const ReportRun run = Report({"-f", "jsonl", "--offset", "0", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::pair<std::string, int64_t>> sessions;
    for (const Json& line : JsonLines(run.out))
        sessions.emplace_back(line["computer"], line["run_seconds"]);
    EXPECT_EQ(sessions, (std::vector<std::pair<std::string, int64_t>>{
                            {"alpha", 60}, {"beta", 100}, {"beta", 120}}));
}

// Each account's table has no column of computers: it reads one computer's logs.
TEST(SeveralLogsReport, TheAccountsTableIsRefusedForSeveralComputers) {
    const ScratchDir dir("several_logs_by_user");
    for (const char* host : {"alpha", "beta"}) {
        std::filesystem::create_directories(dir.Path(host));
        WriteWtmp(dir.Path(std::string(host) + "/wtmp"),
                  std::vector<WtmpEntry>{BootEntry(kT0), ShutdownEntry(kT0 + 60)});
    }
    const ReportRun run = Report({"--by-user", dir.path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--by-user reads one log; several were given"), std::string::npos)
        << run.err;
}

// The same bytes whatever the threads and whatever the order the logs are given in: copies
// and parts of one log among other computers' logs.
TEST(SeveralLogsReport, ThreadsAndOrderChangeNothing) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const ScratchDir dir("several_logs_threads");
    for (const char* copy : {"a/System.evtx", "b/System.evtx", "c/d/System.evtx"}) {
        std::filesystem::create_directories(std::filesystem::path(dir.Path(copy)).parent_path());
        std::filesystem::copy_file(RealLogsDir() + "/menna-zeus-win7-System.evtx", dir.Path(copy));
    }
    std::filesystem::create_directories(dir.Path("alpha"));
    WriteWtmp(dir.Path("alpha/wtmp"),
              std::vector<WtmpEntry>{BootEntry(kT0), ShutdownEntry(kT0 + 60)});
    for (const std::vector<std::string>& options : {std::vector<std::string>{"-f", "csv"},
                                                    {"-f", "json"},
                                                    {"-f", "jsonl"},
                                                    {"-f", "table"},
                                                    {"-f", "html"},
                                                    {"-f", "csv", "--summary"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        const auto run = [&](const char* threads, std::vector<std::string> paths) {
            std::vector<std::string> args = options;
            args.insert(args.end(), {"--offset", "0", "-j", threads});
            args.insert(args.end(), paths.begin(), paths.end());
            return Report(args);
        };
        const ReportRun one = run("1", {RealLogsDir(), dir.path().string()});
        EXPECT_EQ(one.status, 3) << one.err;
        EXPECT_GT(one.out.size(), options.back() == "--summary" ? 500u : 1000u);
        for (const ReportRun& other : {run("8", {RealLogsDir(), dir.path().string()}),
                                       run("8", {dir.path().string(), RealLogsDir()}),
                                       run("3", {dir.Path("c"), RealLogsDir(), dir.Path("alpha"),
                                                 dir.Path("b"), dir.Path("a")})}) {
            EXPECT_EQ(other.status, one.status);
            EXPECT_TRUE(other.out == one.out)
                << other.out.size() << " bytes against " << one.out.size();
        }
    }
}

// Two host folders, alpha with one session and beta with two, the older of them ended
// without a shutdown.
void WriteHosts(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.Path("alpha"));
    std::filesystem::create_directories(dir.Path("beta"));
    WriteWtmp(dir.Path("alpha/wtmp"),
              std::vector<WtmpEntry>{BootEntry(kT0), LoginEntry("ann", "tty1", kT0 + 60),
                                     ShutdownEntry(kT0 + 3600)});
    WriteWtmp(dir.Path("beta/wtmp"), std::vector<WtmpEntry>{BootEntry(kT0), BootEntry(kT0 + 7200),
                                                            ShutdownEntry(kT0 + 7200 + 5 * 3600)});
}

// Runs of two or more spaces made one, for rows whose widths are another table's.
std::string OneSpace(const std::string& line) {
    return std::regex_replace(line, std::regex("  +"), " ");
}

std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The table of several computers: a first column 计算机, then each computer's rows as its log
// prints them alone, and each one's figures after its name.
TEST(SeveralLogsReport, TheTableLeadsEachRowWithItsComputer) {
    const ScratchDir dir("several_logs_table");
    WriteHosts(dir);
    const ReportRun run = Report({"--offset", "0", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> expected, figures;
    for (const char* computer : {"alpha", "beta"}) {
        const std::vector<std::string> alone =
            Lines(Report({"--offset", "0", dir.Path(std::string(computer) + "/wtmp")}).out);
        ASSERT_GT(alone.size(), 2u);
        if (expected.empty()) expected.push_back(OneSpace("计算机  " + alone.front()));
        for (std::size_t i = 1; i + 1 < alone.size(); ++i)
            expected.push_back(OneSpace(std::string(computer) + "  " + alone[i]));
        figures.push_back(OneSpace(std::string(computer) + "  " + alone.back()));
    }
    expected.insert(expected.end(), figures.begin(), figures.end());
    const std::vector<std::string> lines = Lines(run.out);
    std::vector<std::string> got;
    for (const std::string& line : lines) got.push_back(OneSpace(line));
    EXPECT_EQ(got, expected) << run.out;
    // Aligned: every row's boot starts under the header's caption, which is three bytes longer
    // than it is wide.
    const std::size_t boot = lines.front().find("开机时间");
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("2023-11-1"), boot - 3) << lines[i];
    }
}

// The bodies of the sessions tables of an HTML page, in order.
std::vector<std::string> HtmlTables(const std::string& page) {
    std::vector<std::string> tables;
    const std::regex body("<tbody>\\n([^]*?)</tbody>");
    for (std::sregex_iterator t(page.begin(), page.end(), body), end; t != end; ++t)
        tables.push_back((*t)[1]);
    return tables;
}

// The HTML page of several computers: one page, a section for each computer headed by its name,
// each with the sessions its log's own page lists.
TEST(SeveralLogsReport, TheHtmlPageHoldsASectionForEachComputer) {
    const ScratchDir dir("several_logs_html");
    WriteHosts(dir);
    const ReportRun run = Report({"-f", "html", "--offset", "0", dir.path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(run.out.find("<html", 1), run.out.rfind("<html"));
    EXPECT_EQ(run.out.substr(run.out.size() - 15), "</body></html>\n");
    std::vector<std::string> sections;
    const std::regex heading("<section><h1>([^<]*)</h1>");
    for (std::sregex_iterator h(run.out.begin(), run.out.end(), heading), end; h != end; ++h)
        sections.push_back((*h)[1]);
    EXPECT_EQ(sections, (std::vector<std::string>{"alpha", "beta"}));
    std::vector<std::string> expected;
    for (const char* computer : {"alpha", "beta"}) {
        const std::vector<std::string> alone = HtmlTables(
            Report({"-f", "html", "--offset", "0", dir.Path(std::string(computer) + "/wtmp")}).out);
        ASSERT_EQ(alone.size(), 1u);
        expected.push_back(alone.front());
    }
    EXPECT_EQ(HtmlTables(run.out), expected);
}

// The cells of a summary report in any format, header first, a boot of none empty.
std::vector<std::vector<std::string>> SummaryCells(const std::string& format,
                                                   const std::string& out) {
    std::vector<std::vector<std::string>> rows;
    const auto text = [](const Json& value) {
        return value.is_null()     ? std::string()
               : value.is_string() ? value.get<std::string>()
                                   : value.dump();
    };
    const auto objects = [&](const std::vector<Json>& list) {
        for (const Json& object : list) {
            if (rows.empty()) {
                std::vector<std::string>& keys = rows.emplace_back();
                for (const auto& [key, value] : object.items()) keys.push_back(key);
            }
            std::vector<std::string>& row = rows.emplace_back();
            for (const auto& [key, value] : object.items()) row.push_back(text(value));
        }
    };
    const auto split = [&](const std::vector<std::string>& lines, const std::regex& between) {
        for (const std::string& line : lines) {
            rows.emplace_back(std::sregex_token_iterator(line.begin(), line.end(), between, -1),
                              std::sregex_token_iterator());
        }
    };
    if (format == "json") {
        const Json report = Json::parse(out);
        EXPECT_EQ(report["format_version"], 1);
        objects(report["computer_summaries"].get<std::vector<Json>>());
    } else if (format == "jsonl") {
        objects(JsonLines(out));
    } else if (format == "csv") {
        split(CsvLines(out), std::regex(","));
    } else if (format == "table") {
        split(Lines(out), std::regex("  +"));
    } else {
        const std::regex cell("<t[hd]>([^<]*)</t[hd]>"), row("<tr>(.*?)</tr>");
        for (std::sregex_iterator r(out.begin(), out.end(), row), end; r != end; ++r) {
            const std::string cells = (*r)[1];
            std::vector<std::string>& kept = rows.emplace_back();
            for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c)
                kept.push_back((*c)[1]);
        }
    }
    return rows;
}

// --summary: a line for each computer, in every format the same cells; with one log, its own.
TEST(SeveralLogsReport, TheSummaryTellsEachComputersFigures) {
    const ScratchDir dir("several_logs_summary");
    WriteHosts(dir);
    const std::vector<std::vector<std::string>> expected = {
        {"computer", "sessions", "first_boot", "last_boot", "total_hours", "average_hours",
         "unexpected_ends", "days"},
        {"alpha", "1", "2023-11-14T22:13:20+00:00", "2023-11-14T22:13:20+00:00", "1", "1", "0",
         "1"},
        {"beta", "2", "2023-11-14T22:13:20+00:00", "2023-11-15T00:13:20+00:00", "5", "2", "1", "1"},
    };
    for (const ReportFormat& format : kReportFormats) {
        const std::string name(format.name);
        SCOPED_TRACE(name);
        const ReportRun run =
            Report({"--summary", "-f", name, "--offset", "0", dir.path().string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SummaryCells(name, run.out), expected) << run.out;
        if (name == "csv") EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
    }
    const ReportRun alone =
        Report({"--summary", "-f", "jsonl", "--offset", "0", dir.Path("beta/wtmp")});
    ASSERT_EQ(alone.status, 0) << alone.err;
    std::vector<std::vector<std::string>> beta = {expected[0], expected[2]};
    beta[1][0] = ThisComputerName();
    EXPECT_EQ(SummaryCells("jsonl", alone.out), beta);
}

// A computer's logs read as one: each JSON Lines session names the file it was read from, that
// of its boot where it spans two.
TEST(SeveralLogsReport, EachJsonLineNamesTheFileOfItsSession) {
    const ScratchDir dir("several_logs_source");
    std::filesystem::create_directories(dir.Path("alpha"));
    WriteWtmp(
        dir.Path("alpha/wtmp.1"),
        std::vector<WtmpEntry>{BootEntry(kT0), ShutdownEntry(kT0 + 60), BootEntry(kT0 + 100)});
    WriteWtmp(dir.Path("alpha/wtmp"),
              std::vector<WtmpEntry>{ShutdownEntry(kT0 + 200), BootEntry(kT0 + 300),
                                     ShutdownEntry(kT0 + 400)});
    for (const char* threads : {"1", "4"}) {
        const ReportRun run =
            Report({"-f", "jsonl", "--offset", "0", "-j", threads, dir.Path("alpha")});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::pair<int64_t, std::string>> sessions;
        for (const Json& line : JsonLines(run.out)) {
            EXPECT_EQ(line["computer"], "alpha");
            sessions.emplace_back(
                line["run_seconds"],
                std::filesystem::path(line["source"].get<std::string>()).filename().string());
        }
        EXPECT_EQ(sessions, (std::vector<std::pair<int64_t, std::string>>{
                                {100, "wtmp"}, {100, "wtmp.1"}, {60, "wtmp.1"}}));
    }
}

}  // namespace
