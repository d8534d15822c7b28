#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "report/report_main.h"
#include "support/test_paths.h"
#include "support/wtmp_writer.h"

namespace {

struct ReportRun {
    int status;
    std::string out, err;
};

ReportRun Report(std::vector<std::string> args) {
    args.insert(args.begin(), "vantor-report");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = RunReport(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

// Three sessions as the worked example of the figures has them, at UTC+8: 2024-03-07 20:00 to
// 23:00 (user anna), 2024-03-09 09:00 to 17:30, and 2024-03-10 08:00 still running.
std::vector<WtmpEntry> WorkedExample() {
    const auto at = [](int day, int hour, int minute) {
        return kMar7 + static_cast<uint32_t>((day - 7) * 86400 + (hour - 8) * 3600 + minute * 60);
    };
    return {BootEntry(at(7, 20, 0)),      LoginEntry("anna", "tty1", at(7, 20, 5)),
            ShutdownEntry(at(7, 23, 0)),  BootEntry(at(9, 9, 0)),
            ShutdownEntry(at(9, 17, 30)), BootEntry(at(10, 8, 0))};
}

TEST(ReportJson, PrintsTheWholeRefresh) {
    ScratchFile file("worked.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    const ReportRun run = Report({"--format", "json", "--offset", "480", file.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::ordered_json::parse(run.out);

    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "offset_minutes", "complete", "sessions",
                                              "user_column_visible", "chart", "summary"}));
    EXPECT_EQ(j["source"]["kind"], "wtmp");
    EXPECT_EQ(j["source"]["path"], file.path());
    EXPECT_EQ(j["offset_minutes"], 480);
    EXPECT_EQ(j["complete"], true);
    ASSERT_EQ(j["sessions"].size(), 3u);
    EXPECT_EQ(j["sessions"][0], (nlohmann::ordered_json{{"marker", 0},
                                                        {"boot", "2024-03-10 08:00:00"},
                                                        {"shutdown", ""},
                                                        {"run_time", ""},
                                                        {"user", ""},
                                                        {"status", "正常,运行中..."},
                                                        {"run_seconds", 0}}));
    // Stamps 30600 s apart give 30600 s, though their doubles' difference falls just short.
    EXPECT_EQ(j["sessions"][1]["run_seconds"], 30600);
    EXPECT_EQ(j["sessions"][1]["run_time"], "8 时30 分");
    EXPECT_EQ(j["sessions"][2]["user"], "anna");
    EXPECT_EQ(j["user_column_visible"], true);
    ASSERT_EQ(j["chart"].size(), 3u);
    EXPECT_EQ(j["chart"][0]["label"], "2024-03-07");
    EXPECT_EQ(j["chart"][0]["hours"], 3.0);
    EXPECT_EQ(j["chart"][2]["hours"], 0.0);
    EXPECT_EQ(j["summary"],
              (nlohmann::ordered_json{
                  {"records", 3},
                  {"days", 3},
                  {"total_hours", 11},
                  {"average_hours", 3},
                  {"panes", {"记录数:3", "天数:3", "总计:11小时", "平均:3(小时/次)"}}}));
}

TEST(ReportFormats, CsvAndTableCarryTheSameRows) {
    ScratchFile file("formats.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    const ReportRun csv = Report({"--format=csv", "--offset=480", file.path()});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out,
              "marker,boot,shutdown,run_time,user,status,run_seconds\r\n"
              "0,2024-03-10 08:00:00,,,,\"正常,运行中...\",0\r\n"
              "0,2024-03-09 09:00:00,2024-03-09 17:30:00,8 时30 分,,正常关机,30600\r\n"
              "0,2024-03-07 20:00:00,2024-03-07 23:00:00,3 时,anna,正常关机,10800\r\n");

    const ReportRun table = Report({"--offset", "480", file.path()});
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("开机时间"), std::string::npos);
    EXPECT_NE(table.out.find("2024-03-09 09:00:00  2024-03-09 17:30:00  8 时30 分"),
              std::string::npos);
    EXPECT_NE(table.out.find("记录数:3  天数:3  总计:11小时  平均:3(小时/次)\n"),
              std::string::npos);
}

TEST(ReportExitStatus, SaysWhyAndKeepsWhatWasRead) {
    ScratchFile partial("partial.wtmp");
    WriteWtmp(partial.path(), WorkedExample(), 100);
    const ReportRun damaged = Report({"--format", "json", "--offset", "-300", partial.path()});
    EXPECT_EQ(damaged.status, 3);
    EXPECT_NE(damaged.err.find(partial.path()), std::string::npos);
    const auto j = nlohmann::json::parse(damaged.out);
    EXPECT_EQ(j["complete"], false);
    EXPECT_EQ(j["offset_minutes"], -300);
    EXPECT_EQ(j["sessions"].size(), 3u);

    ScratchFile text("notes.txt");
    const std::string words = "just some words, not a log\n";
    WriteBytes(text.path(),
               std::span(reinterpret_cast<const uint8_t*>(words.data()), words.size()));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    } cases[] = {
        {{text.path()}, 1, "not a recognised log"},
        {{"no-such-file.evt"}, 1, "no-such-file.evt: cannot open"},
        {{"--format", "xml"}, 2, "--format"},
        {{"--offset", "abc"}, 2, "--offset"},
        {{"a", "b"}, 2, ""},
    };
    for (const auto& c : cases) {
        const ReportRun run = Report(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        if (c.status == 1) {
            EXPECT_TRUE(run.out.empty());
        }
    }
    EXPECT_EQ(Report({"--help"}).status, 0);
}

TEST(ReportJson, HidesTheUserColumnWhenNoSessionHasAUser) {
    ScratchFile file("nouser.wtmp");
    const std::vector<WtmpEntry> log = {BootEntry(kMar7), ShutdownEntry(kMar7 + 3600)};
    WriteWtmp(file.path(), log);
    const ReportRun run = Report({"--format", "json", "--offset", "0", file.path()});
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["user_column_visible"], false);
    const ReportRun table = Report({"--offset", "0", file.path()});
    EXPECT_EQ(table.out.find("登录用户"), std::string::npos);
}

TEST(ReportRealLogs, ReadsTheSavedXpLogAndRefusesEvtx) {
    const std::string dir = RealLogsDir();
    if (dir.empty()) GTEST_SKIP() << "no real saved logs beside the project";

    const ReportRun xp =
        Report({"--format", "json", "--offset", "0", dir + "/plaso-winxp-SysEvent.Evt"});
    ASSERT_EQ(xp.status, 0) << xp.err;
    const auto j = nlohmann::json::parse(xp.out);
    EXPECT_EQ(j["source"]["kind"], "evt");
    EXPECT_EQ(j["complete"], true);
    EXPECT_FALSE(j["sessions"].empty());
    // The newest boot is among the records reached only through the end-of-file record.
    EXPECT_EQ(j["sessions"][0]["boot"], "2012-04-06 19:01:50");
    EXPECT_EQ(j["sessions"].size(), 24u);

    for (const char* name : {"anotherc0ne-ws2022-System.evtx", "plaso-win7x64-System.evtx"}) {
        const ReportRun evtx = Report({dir + "/" + name});
        EXPECT_EQ(evtx.status, 1) << name;
        EXPECT_NE(evtx.err.find(".evtx"), std::string::npos) << evtx.err;
        EXPECT_TRUE(evtx.out.empty());
    }
}

}  // namespace
