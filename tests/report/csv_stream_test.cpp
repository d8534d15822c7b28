// The CSV report is written while the log is read, apart from the Refresh that the JSON report
// and the window print: both must give the same sessions, damage and all.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_main.h"
#include "support/evt_writer.h"
#include "support/wtmp_writer.h"

namespace {

struct ReportRun {
    int status;
    std::string out, err;
};

ReportRun Report(const std::string& format, const std::string& path) {
    const char* const argv[] = {"vantor-report", "--format", format.c_str(),
                                "--offset",      "480",      path.c_str()};
    std::ostringstream out, err;
    const int status = RunReport(6, argv, out, err);
    return {status, out.str(), err.str()};
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// The CSV that the JSON report's sessions stand for.
std::string CsvOfJson(const std::string& json) {
    std::string csv = "marker,boot,shutdown,run_time,user,status,run_seconds\r\n";
    const auto report = nlohmann::json::parse(json);
    for (const auto& s : report["sessions"]) {
        csv += std::to_string(s["marker"].get<int>()) + ',' + CsvField(s["boot"]) + ',' +
               CsvField(s["shutdown"]) + ',' + CsvField(s["run_time"]) + ',' + CsvField(s["user"]) +
               ',' + CsvField(s["status"]) + ',' + std::to_string(s["run_seconds"].get<int>()) +
               "\r\n";
    }
    return csv;
}

void ExpectCsvAsJson(const std::string& path) {
    const ReportRun csv = Report("csv", path);
    const ReportRun json = Report("json", path);
    EXPECT_EQ(csv.status, json.status);
    EXPECT_EQ(csv.err, json.err);
    EXPECT_EQ(csv.out, CsvOfJson(json.out));
}

TEST(CsvReport, GivesTheSessionsOfTheRefreshForALongWtmpCutShort) {
    ScratchFile file("stream.wtmp");
    WriteLargeWtmp(file.path(), 30'000, 9);
    // A login record cut short at the end: every whole record is still reported, exit status 3.
    const auto cut = EncodeWtmpRecord(LoginEntry("cut", "pts/1", 1));
    std::ofstream(file.path(), std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(cut.data()), 100);
    ExpectCsvAsJson(file.path());
    EXPECT_EQ(Report("csv", file.path()).status, 3);
}

TEST(CsvReport, GivesTheSessionsOfTheRefreshForALongEvt) {
    ScratchFile file("stream.evt");
    const LargeEvtCounts counts = WriteLargeEvt(file.path(), 30'000, 9);
    ASSERT_GT(counts.boots, 100u);
    ExpectCsvAsJson(file.path());
}

}  // namespace
