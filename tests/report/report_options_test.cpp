// The options as a user types them, and the sessions --since, --until and -n keep.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "history/time/date_time.h"
#include "report/report_main.h"
#include "report/session_filter.h"
#include "report_run.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

// A session a day from 2024-03-07, booting at 08:00 UTC and shut down at 11:00; the newest, on
// 2024-03-11, still running.
std::vector<WtmpEntry> FiveDays() {
    std::vector<WtmpEntry> log;
    for (uint32_t day = 0; day < 5; ++day) {
        // Day 3, for example, is 1709769600 + 259200 + 28800 = 1710057600, which is 2024-03-10
        // 08:00 UTC.
        const uint32_t boot = kMar7 + day * 86400 + 8 * 3600;
        log.push_back(BootEntry(boot));
        // Day 4 gets no shutdown, which is what leaves the newest session running.
        if (day < 4) log.push_back(ShutdownEntry(boot + 3 * 3600));
    }
    return log;
}

// The boot dates of a JSON report's sessions in the order it lists them. A boot text starts with
// its date, so its first ten characters are enough to name the session.
std::vector<std::string> Boots(const std::string& json) {
    std::vector<std::string> boots;
    const auto report = nlohmann::json::parse(json);
    for (const auto& session : report["sessions"]) {
        boots.push_back(session["boot"].get<std::string>().substr(0, 10));
    }
    return boots;
}

TEST(ReportFilter, KeepsTheSessionsWithinSinceAndUntilAndTheNewestN) {
    ScratchFile file("five.wtmp");
    WriteWtmp(file.path(), FiveDays());
    // Each case gives the options, the boot dates expected newest first, and the number of
    // sessions the summary must count. The last case shows that the dates are applied before -n:
    // taking the newest one first would pick 2024-03-11, which --until then drops, and leave
    // nothing.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> boots;
        int records;
    } cases[] = {
        {{}, {"2024-03-11", "2024-03-10", "2024-03-09", "2024-03-08", "2024-03-07"}, 5},
        {{"--since", "2024-03-10"}, {"2024-03-11", "2024-03-10"}, 2},
        // A date-time: the boot at 08:00:00 is in, one second later it is not.
        {{"--since", "2024-03-10T08:00:00"}, {"2024-03-11", "2024-03-10"}, 2},
        {{"--since", "2024-03-10 08:00:01"}, {"2024-03-11"}, 1},
        // A date alone for --until means through its end.
        {{"--until", "2024-03-08"}, {"2024-03-08", "2024-03-07"}, 2},
        {{"--until", "2024-03-08T07:59"}, {"2024-03-07"}, 1},
        {{"--since", "2024-03-08", "--until", "2024-03-08"}, {"2024-03-08"}, 1},
        // A date in UTC, at --offset 0 the same wall clock.
        {{"--since", "2024-03-10T07:00Z"}, {"2024-03-11", "2024-03-10"}, 2},
        {{"--until", "2024-03-08Z"}, {"2024-03-08", "2024-03-07"}, 2},
        // The log is years old: from a week ago nothing, until now everything.
        {{"--since", "-7d"}, {}, 0},
        {{"--since=-7d"}, {}, 0},
        {{"--until", "now"},
         {"2024-03-11", "2024-03-10", "2024-03-09", "2024-03-08", "2024-03-07"},
         5},
        {{"--until", "yesterday"},
         {"2024-03-11", "2024-03-10", "2024-03-09", "2024-03-08", "2024-03-07"},
         5},
        {{"-n", "2"}, {"2024-03-11", "2024-03-10"}, 2},
        {{"-n", "0"}, {}, 0},
        {{"-n", "9"}, {"2024-03-11", "2024-03-10", "2024-03-09", "2024-03-08", "2024-03-07"}, 5},
        {{"--until", "2024-03-09", "-n", "1"}, {"2024-03-09"}, 1},
    };
    for (const auto& c : cases) {
        // An offset of 0 makes local time UTC, so the dates typed in the cases agree with the
        // times in the log.
        std::vector<std::string> args = {"-f", "json", "--offset", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(file.path());
        const ReportRun run = Report(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        // A filter that keeps no session is still a success, as the -7d and -n 0 cases need.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Boots(run.out), c.boots);
        const auto j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["summary"]["records"], c.records);
        // The chart has a point for each listed session, the running one included.
        EXPECT_EQ(j["chart"].size(), static_cast<std::size_t>(c.records));
        // Three hours each, but the running session's.
        const bool running = !c.boots.empty() && c.boots.front() == "2024-03-11";
        // For all five sessions this is 10800 * (5 - 1) = 43200 seconds; with --since 2024-03-10
        // it is 10800, from the one finished session of the two.
        EXPECT_EQ(j["summary"]["total_seconds"], 3 * 3600 * (c.records - (running ? 1 : 0)));
    }
    // The newest session is the running one even where the filter leaves it out.
    const ReportRun old =
        Report({"-f", "json", "--offset", "0", "--until", "2024-03-10", file.path()});
    // The first session listed is now that of 2024-03-10, which was shut down at 11:00; being
    // first in the list must not make it count as running.
    EXPECT_EQ(nlohmann::json::parse(old.out)["sessions"][0]["status_key"], "clean");
}

TEST(ReportFilter, MeasuresOffTimeFromTheSessionBeforeEvenWhenItIsNotListed) {
    ScratchFile file("hour-apart.wtmp");
    // Two sessions of an hour, an hour apart.
    WriteWtmp(file.path(),
              std::vector<WtmpEntry>{BootEntry(kMar7), ShutdownEntry(kMar7 + 3600),
                                     BootEntry(kMar7 + 7200), ShutdownEntry(kMar7 + 3 * 3600)});
    // Unfiltered, the share is 7200 seconds on out of 10800, or two thirds. With -n 1 it is 1.0
    // and not a half: the hour before the oldest listed session is in the off time but not in the
    // share.
    const struct {
        std::vector<std::string> args;
        int64_t off;
        nlohmann::json share;
    } cases[] = {
        {{}, 3600, 2.0 / 3.0},
        // The older session is left out, but the newer's off time still runs from its end.
        {{"-n", "1"}, 3600, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = {"-f", "json", "--offset", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(file.path());
        const ReportRun run = Report(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["sessions"][0]["off_seconds"], 3600);
        EXPECT_EQ(j["summary"]["off_seconds"], c.off);
        // Compared exactly, so the report has to print enough digits for 2.0 / 3.0 to be read back
        // as the same number.
        EXPECT_EQ(j["summary"]["awake_share"], c.share);
    }
    const ReportRun csv = Report({"-f", "csv", "--offset", "0", file.path()});
    // Both run times are 3600 as well, so the line end is part of the search: the off time is the
    // field that closes a record.
    EXPECT_NE(csv.out.find(",3600\r\n"), std::string::npos) << csv.out;
}

TEST(ReportCommandLine, TakesTheShortFormsAndAnyCaseOfAFormat) {
    ScratchFile file("forms.wtmp");
    WriteWtmp(file.path(), FiveDays());
    // The long forms in lower case give the output that the other spellings are held to.
    const ReportRun csv = Report({"--format", "csv", "--offset", "0", file.path()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The last of these puts the path before -f, so options may also follow the file they apply
    // to.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-f", "csv", "--offset", "0", file.path()},
          {"-f", "CSV", "--offset", "0", file.path()},
          {"--format", "Csv", "--offset", "0", file.path()},
          {"--offset", "0", file.path(), "-f", "csv"}}) {
        const ReportRun run = Report(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, csv.out) << testing::PrintToString(args);
    }
    EXPECT_EQ(Report({"-V"}).out, Report({"--version"}).out);
    EXPECT_EQ(Report({"-h"}).out, Report({"--help"}).out);

    ScratchFile output("forms.csv");
    const ReportRun toFile =
        Report({"-f", "csv", "--offset", "0", "-o", output.path(), file.path()});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    // With -o the report goes to the file alone and standard output stays empty.
    EXPECT_EQ(toFile.out, "");
    // Opened as binary so that the line ends are compared as they were written.
    std::ifstream written(output.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), csv.out);
}

TEST(ReportCommandLine, SaysAUsageErrorInOneLineWithAHint) {
    // The dates fail in different ways: 2024-3-7 lacks its leading zeros, 2024-02-30 is well
    // formed but no day of the calendar, and 25:00 is no hour. Other cases are valid option by
    // option and wrong only together, such as --bom with JSON, or a --since that lies after its
    // --until.
    const std::vector<std::string> cases[] = {
        {"--format", "xml"},
        {"-f"},
        {"--since", "2024-3-7"},
        {"--until", "2024-02-30"},
        {"-n", "-1"},
        {"-n", "many"},
        {"-n", "1.5"},
        {"-"},  // with no standard input, as a caller that closed it
        {"--bom", "-f", "json"},
        {"--no-such-option"},
        {"a.evt", "-"},
        {"--since", "2024-03-07T25:00"},
        {"--since", "-7x"},
        {"--until", "tomorrow"},
        {"--since", "2024-03-09", "--until", "2024-03-08"},
        {"--since", "today", "--until", "-1d"},
        {"--summary", "--by-user"},
    };
    for (const auto& args : cases) {
        const ReportRun run = Report(args);
        SCOPED_TRACE(testing::PrintToString(args));
        // Status 2 is for a wrong command line; a log that cannot be read gives 1, as the standard
        // input test below expects.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::size_t lineEnd = run.err.find('\n');
        // Stops here if there is no line end, since npos + 1 wraps to 0 and the hint would then be
        // compared with the whole text.
        ASSERT_NE(lineEnd, std::string::npos) << run.err;
        // One short sentence, not a page of digits.
        EXPECT_LT(lineEnd, 120u) << run.err;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the program's name.
        EXPECT_EQ(run.err.rfind("vantor-report: ", 0), 0u) << run.err;
        // The hint must be all that follows the first line, which keeps the whole message to two
        // lines.
        EXPECT_EQ(run.err.substr(lineEnd + 1), "Try vantor-report --help for the options.\n");
    }
}

TEST(ReportCommandLine, TellsAPathGivenToFormatForWhatFormatIs) {
    ScratchFile file("named.wtmp");
    WriteWtmp(file.path(), FiveDays());
    // One value is a log that exists and the other is only shaped like a path; both must bring the
    // advice.
    for (const std::string& value : {file.path(), std::string("logs/wtmp")}) {
        const ReportRun run = Report({"-f", value});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("-f chooses the format; to read a file, name it without -f"),
                  std::string::npos)
            << run.err;
    }
    // A plain word that is no format gets the usual error without the advice about files.
    EXPECT_EQ(Report({"-f", "xml"}).err.find("name it without -f"), std::string::npos);
}

// A fixed clock: 2024-03-10 14:30 UTC, or 23:30 late in the day, with the local time an hour on.
FilterClock ClockAt(int64_t utcNow) {
    // The offset is in seconds and the same for whatever instant is asked, so no case here depends
    // on a clock change.
    return {utcNow, [](int64_t) { return 3600; }};
}
// 2024-03-10 starts at 1710028800 in UTC; 52200 seconds more make 14:30, and 84600 make the 23:30
// of the later clock.
constexpr int64_t kMar10Afternoon = 1710081000;
constexpr int64_t kMar10Late = 1710113400;

TEST(FilterDate, ReadsDatesAsPeopleTypeThemInLocalTime) {
    // endOfDay moves a day given alone to its last second, but leaves an exact instant as it is:
    // -7d gives 15:30:00 either way. A Z makes the text UTC and the result is still local, so the
    // end of 2024-03-10Z is 00:59:59 on the 11th. Among the refused texts, the twenty-digit count
    // does not fit 64 bits, while 9999999 weeks does but reaches back some 190,000 years.
    const struct {
        const char* text;
        bool endOfDay;
        int64_t now;
        const char* local;  // nullptr: no date
    } cases[] = {
        {"now", false, kMar10Afternoon, "2024-03-10 15:30:00"},
        {"today", false, kMar10Afternoon, "2024-03-10 00:00:00"},
        {"today", true, kMar10Afternoon, "2024-03-10 23:59:59"},
        // At 23:30 UTC it is already the 11th here.
        {"today", false, kMar10Late, "2024-03-11 00:00:00"},
        {"yesterday", false, kMar10Late, "2024-03-10 00:00:00"},
        {"yesterday", true, kMar10Afternoon, "2024-03-09 23:59:59"},
        {"-7d", false, kMar10Afternoon, "2024-03-03 15:30:00"},
        {"-7d", true, kMar10Afternoon, "2024-03-03 15:30:00"},
        {"-12h", false, kMar10Afternoon, "2024-03-10 03:30:00"},
        {"-30m", false, kMar10Afternoon, "2024-03-10 15:00:00"},
        {"-90s", false, kMar10Afternoon, "2024-03-10 15:28:30"},
        {"+1w", false, kMar10Afternoon, "2024-03-17 15:30:00"},
        {"2024-03-10T08:00", false, kMar10Afternoon, "2024-03-10 08:00:00"},
        {"2024-03-10T08:00Z", false, kMar10Afternoon, "2024-03-10 09:00:00"},
        {"2024-03-10 08:00:05Z", false, kMar10Afternoon, "2024-03-10 09:00:05"},
        {"2024-03-10Z", true, kMar10Afternoon, "2024-03-11 00:59:59"},
        {"2024-03-10", true, kMar10Afternoon, "2024-03-10 23:59:59"},
        {"-", false, kMar10Afternoon, nullptr},
        {"-d", false, kMar10Afternoon, nullptr},
        {"7d", false, kMar10Afternoon, nullptr},
        {"--7d", false, kMar10Afternoon, nullptr},
        {"-7.5h", false, kMar10Afternoon, nullptr},
        {"-7D", false, kMar10Afternoon, nullptr},
        {"-99999999999999999999d", false, kMar10Afternoon, nullptr},
        {"-9999999w", false, kMar10Afternoon, nullptr},
        {"Today", false, kMar10Afternoon, nullptr},
        {"2024-03-10ZZ", false, kMar10Afternoon, nullptr},
        {"2024-03-10T08Z", false, kMar10Afternoon, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TDateTime> date = ParseFilterDate(c.text, c.endOfDay, ClockAt(c.now));
        if (c.local == nullptr) {
            EXPECT_FALSE(date);
            continue;
        }
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(date);
        EXPECT_EQ(FormatDateTimeText(*date, ':'), c.local);
    }
    // The last second of a day in UTC keeps its milliseconds, rounded to no next second.
    const auto endZ = ParseFilterDate("2024-03-10Z", true, ClockAt(kMar10Afternoon));
    // In local time this is 01:00:00 on the 11th. The texts above show whole seconds only, so an
    // end of day rounded up to it is caught by comparing the two values themselves.
    const auto nextZ = ParseFilterDate("2024-03-11Z", false, ClockAt(kMar10Afternoon));
    ASSERT_TRUE(endZ && nextZ);
    EXPECT_LT(*endZ, *nextZ);
}

// The report of a log read from standard input, as main reads it for "-" or a pipe.
ReportRun FromInput(const std::string& log, const std::string& file, bool pipe) {
    // Binary, since two of the logs passed in are not text and must arrive byte for byte.
    std::ifstream in(log, std::ios::binary);
    std::vector<const char*> argv = {"vantor-report", "-f", "csv", "--offset", "0"};
    // An empty name adds no argument at all, which leaves inIsPipe as the only sign that the log
    // comes from standard input.
    if (!file.empty()) argv.push_back(file.c_str());
    std::ostringstream out, err;
    ReportStreams streams;
    // Only a pointer is handed over, so the stream has to outlive the RunReport call below.
    streams.in = &in;
    streams.inIsPipe = pipe;
    ReportRun run;
    run.status = RunReport(static_cast<int>(argv.size()), argv.data(), out, err, streams);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(ReportInput, ReadsEachKindOfLogFromStandardInputAsFromItsFile) {
    ScratchFile wtmp("input.wtmp");
    WriteWtmp(wtmp.path(), FiveDays());
    for (const std::string& log : {wtmp.path(), RealLogsDir() + "/plaso-winxp-SysEvent.Evt",
                                   RealLogsDir() + "/plaso-win7x64-System.evtx"}) {
        SCOPED_TRACE(log);
        const ReportRun direct = Report({"-f", "csv", "--offset", "0", log});
        // Two empty outputs would compare equal and prove nothing.
        ASSERT_NE(direct.out, "");
        // The two ways to read standard input: "-" named with no pipe, and a pipe with no file
        // named.
        for (const auto& [file, pipe] : {std::pair{"-", false}, std::pair{"", true}}) {
            const ReportRun run = FromInput(log, file, pipe);
            // Held to the status of the direct run and not to 0, so the test does not assume that
            // the real logs read without a problem.
            EXPECT_EQ(run.status, direct.status) << run.err;
            EXPECT_TRUE(run.out == direct.out);
        }
    }
    ScratchFile empty("empty.bin");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read back.
    std::ofstream(empty.path(), std::ios::binary) << "not a log";
    const ReportRun notALog = FromInput(empty.path(), "-", false);
    EXPECT_EQ(notALog.status, 1);
    // Where a path would stand, the message names standard input.
    EXPECT_EQ(notALog.err.rfind("vantor-report: standard input: ", 0), 0u) << notALog.err;
    EXPECT_NE(notALog.err.find("is not a recognised log"), std::string::npos) << notALog.err;
}

}  // namespace
