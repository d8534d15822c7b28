/*
 * Runs the report program end to end: a test writes a small log to a scratch file, hands Report a
 * command line, and checks the exit status, the error text and the printed JSON, CSV or table.
 * WorkedExample and SessionsOf build wtmp entries from oldest to newest, while the report lists
 * sessions newest first, so sessions[0] is the last boot written. Expected figures are worked out
 * by hand from the entries' stamps and the offset given on the command line. The status is
 * asserted before the output is parsed in most tests, so that a failed run shows its error text
 * instead of a JSON exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <nlohmann/json.hpp>
#include <vector>

#include "report_run.h"
#include "support/csv_header.h"
#include "support/evt_writer.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"
#include "support/user_name_cases.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

// Three sessions at UTC+8, whose figures are easily checked by hand: 2024-03-07 20:00 to 23:00
// (user anna), 2024-03-09 09:00 to 17:30, and 2024-03-10 08:00 still running.
std::vector<WtmpEntry> WorkedExample() {
    // Turns a UTC+8 wall clock into a UTC stamp, which is why 8 is taken from the hour: at(10, 8,
    // 0) is kMar7 + 3 * 86400 = 1710028800, the boot_utc expected below. An hour before 8 makes a
    // negative sum on the 7th, yet the unsigned addition wraps round to the right stamp.
    const auto at = [](int day, int hour, int minute) {
        return kMar7 + static_cast<uint32_t>((day - 7) * 86400 + (hour - 8) * 3600 + minute * 60);
    };
    // Entries stand in the order a log gets them, oldest first. The last boot has no shutdown
    // after it, and that alone makes its session a running one. Several tests share these figures,
    // so a changed time here changes the expected values in all of them.
    return {BootEntry(at(7, 20, 0)),      LoginEntry("anna", "tty1", at(7, 20, 5)),
            ShutdownEntry(at(7, 23, 0)),  BootEntry(at(9, 9, 0)),
            ShutdownEntry(at(9, 17, 30)), BootEntry(at(10, 8, 0))};
}

// Pins the whole JSON shape for the worked example: the order of the top-level keys, one session
// in full, and the summary. The offset of 480 minutes undoes the 8 hours taken off in
// WorkedExample, so the times come out as its comment gives them.
TEST(ReportJson, PrintsTheWholeRefresh) {
    ScratchFile file("worked.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    const ReportRun run =
        Report({"--format", FormatName(ReportKind::Json), "--offset", "480", file.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    // ordered_json keeps keys as they were printed. The plain json type sorts them by name, and
    // the check of the key order below would then say nothing about the report.
    const auto j = nlohmann::ordered_json::parse(run.out);

    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    // The sessions and the chart are written while the log is read; what is known only at its
    // end comes after them.
    EXPECT_EQ(keys, (std::vector<std::string>{"format_version", "source", "offset_minutes",
                                              "sessions", "chart", "days", "complete", "problem",
                                              "user_column_visible", "summary"}));
    EXPECT_EQ(j["format_version"], 1);
    EXPECT_EQ(j["problem"], nullptr);
    EXPECT_EQ(j["source"]["kind"], "wtmp");
    EXPECT_EQ(j["source"]["path"], file.path());
    EXPECT_EQ(j["offset_minutes"], 480);
    EXPECT_EQ(j["complete"], true);
    // This has to be an ASSERT: j is const, and indexing a const JSON array past its end is
    // undefined behaviour, not a test failure.
    ASSERT_EQ(j["sessions"].size(), 3u);
    // The running session has an empty shutdown and a run time of 0, not null, while its
    // shutdown_iso and shutdown_utc are null. off_seconds is the gap since the session before:
    // from 17:30 on the 9th to 08:00 on the 10th is 14 h 30 min, or 52200 s.
    EXPECT_EQ(j["sessions"][0], (nlohmann::ordered_json{{"marker", 0},
                                                        {"boot", "2024-03-10 08:00:00"},
                                                        {"shutdown", ""},
                                                        {"run_time", ""},
                                                        {"user", ""},
                                                        {"status", "保存日志时仍在运行"},
                                                        {"run_seconds", 0},
                                                        {"end_kind", "running"},
                                                        {"shutdown_detail", nullptr},
                                                        {"users", nlohmann::ordered_json::array()},
                                                        {"clock_change_seconds", nullptr},
                                                        {"boot_iso", "2024-03-10T08:00:00+08:00"},
                                                        {"boot_utc", 1710028800},
                                                        {"shutdown_iso", nullptr},
                                                        {"shutdown_utc", nullptr},
                                                        {"status_key", "running_when_saved"},
                                                        {"clock_set_back", false},
                                                        {"off_seconds", 52200}}));
    EXPECT_EQ(j["sessions"][1]["shutdown_iso"], "2024-03-09T17:30:00+08:00");
    // 17:30 at UTC+8 is 09:30 UTC, so the stamp is kMar7 + 2 * 86400 + 34200 = 1709976600.
    EXPECT_EQ(j["sessions"][1]["shutdown_utc"], 1709976600);
    EXPECT_EQ(j["sessions"][1]["status_key"], "clean");
    // Stamps 30600 s apart give 30600 s, though their doubles' difference falls just short.
    EXPECT_EQ(j["sessions"][1]["run_seconds"], 30600);
    EXPECT_EQ(j["sessions"][1]["run_time"], "8 时30 分");
    EXPECT_EQ(j["sessions"][2]["user"], "anna");
    EXPECT_EQ(j["user_column_visible"], true);
    ASSERT_EQ(j["chart"].size(), 3u);
    // The chart runs oldest first, the reverse of the sessions: chart[0] is the session of the
    // 7th, and chart[2] is the running one, which has no hours yet.
    EXPECT_EQ(j["chart"][0]["label"], "2024-03-07");
    EXPECT_EQ(j["chart"][0]["hours"], 3.0);
    EXPECT_EQ(j["chart"][2]["hours"], 0.0);
    // The total is 10800 + 30600 = 41400 s, or 11.5 h, and is shown cut down to 11. The average
    // divides by all three records, the running one included: 13800 s is 3.83 h, cut down to 3;
    // over the two finished sessions it would have been 5. days counts the three dates that have a
    // session, not the four that the span covers.
    EXPECT_EQ(j["summary"], (nlohmann::ordered_json{
                                {"records", 3},
                                {"days", 3},
                                {"total_hours", 11},
                                {"total_seconds", 41400},
                                {"average_hours", 3},
                                {"panes", {"记录数:3", "天数:3", "总计:11小时", "平均:3(小时/次)"}},
                                // Off 34 h and 14 h 30 min between them; awake 11 h 30 min of the
                                // 60 h from the first boot to the running session's.
                                {"off_seconds", 174600},
                                {"awake_share", 41400.0 / 216000.0},
                                // anna from her login at 20:05 to the shutdown, never logged out.
                                {"user_time",
                                 {{{"name", "anna"},
                                   {"seconds", 10500},
                                   {"days_used", 1},
                                   {"first", "2024-03-07T20:05:00+08:00"},
                                   {"last", "2024-03-07T20:05:00+08:00"}}}}}));
}

// The days array fills in the dates between the first and the last boot, so it has four entries
// for three sessions. A day without use has 0 seconds and unknown false, while the running
// session's day also has 0 but unknown true. On the 7th the machine ran for 10800 s and anna was
// logged in for 10500, her login coming five minutes after the boot.
TEST(ReportJson, GivesTheDaysOfTheSpan) {
    ScratchFile file("days.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    const ReportRun run = Report({"--format", "json", "--offset", "480", file.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::ordered_json::parse(run.out);
    // 2024-03-08 was not used; the running session's day is not known yet.
    EXPECT_EQ(j["days"], nlohmann::ordered_json::parse(R"([
        {"date": "2024-03-07", "seconds": 10800, "hours": 3.0, "unknown": false,
         "users": [{"name": "anna", "seconds": 10500, "unknown": false}]},
        {"date": "2024-03-08", "seconds": 0, "hours": 0.0, "unknown": false, "users": []},
        {"date": "2024-03-09", "seconds": 30600, "hours": 8.5, "unknown": false, "users": []},
        {"date": "2024-03-10", "seconds": 0, "hours": 0.0, "unknown": true, "users": []}])"));
}

// The clock set back between a boot and its shutdown: a real Server 2008 R2 log has a boot at
// 02:09:03 followed by a shutdown at 17:14:01 the day before.
TEST(ReportFormats, AShutdownEarlierThanItsBootHasNoRunTime) {
    ScratchFile file("set-back.wtmp");
    // The entries keep the order they were logged in, though the last stamp is 7 hours before the
    // boot it closes. Pairing therefore has to follow the order of the records; sorting by time
    // would put the 03:00 shutdown ahead of the 10:00 boot.
    const std::vector<WtmpEntry> entries = {
        BootEntry(kMar7 + 3600), ShutdownEntry(kMar7 + 2 * 3600), BootEntry(kMar7 + 10 * 3600),
        ShutdownEntry(kMar7 + 3 * 3600)};
    WriteWtmp(file.path(), entries);
    const ReportRun json = Report({"--format", "json", "--offset", "0", file.path()});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto j = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(j["sessions"].size(), 2u);
    EXPECT_EQ(j["sessions"][0]["run_time"], "");
    // null tells a run time that cannot be known from the 0 of a running session. The shutdown
    // itself was an ordinary one, so status_key stays clean and clock_set_back carries the
    // difference.
    EXPECT_EQ(j["sessions"][0]["run_seconds"], nullptr);
    EXPECT_EQ(j["sessions"][0]["clock_set_back"], true);
    EXPECT_EQ(j["sessions"][0]["status_key"], "clean");
    EXPECT_EQ(j["sessions"][1]["run_seconds"], 3600);
    EXPECT_EQ(j["sessions"][1]["clock_set_back"], false);
    // Just the first session's hour is added up; the unknown one adds neither a negative figure
    // nor a guess.
    EXPECT_EQ(j["summary"]["total_seconds"], 3600);
    ASSERT_EQ(j["days"].size(), 1u);
    EXPECT_EQ(j["days"][0]["seconds"], 3600);
    // Both sessions fall on the same day, which keeps the 3600 s that are known and is still
    // marked unknown because of the other session.
    EXPECT_EQ(j["days"][0]["unknown"], true);
    const ReportRun csv = Report({"--format", "csv", "--offset", "0", file.path()});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The leading line break ties the match to the start of a row. The run time and the run
    // seconds are both empty fields here, where a running session has 0 for its seconds.
    EXPECT_NE(csv.out.find("\r\n0,2024-03-07 10:00:00,2024-03-07 03:00:00,,,正常关机,,shutdown,"),
              std::string::npos)
        << csv.out;
}

// Feeds one log to the CSV and the table output and looks for the same sessions in both. The
// options are joined with an equals sign for the CSV and given as separate arguments for the
// table, so both spellings are covered.
TEST(ReportFormats, CsvAndTableCarryTheSameRows) {
    ScratchFile file("formats.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    const ReportRun csv = Report({"--format=csv", "--offset=480", file.path()});
    ASSERT_EQ(csv.status, 0);
    // The last field is the time off before the session: 52200 s for the newest, 122400 s (34 h)
    // for the middle one, and empty for the oldest, which has no session before it. Rows end in CR
    // LF, the last one too.
    const std::string rows =
        "0,2024-03-10 08:00:00,,,,保存日志时仍在运行,0,running,,,,,52200\r\n"
        "0,2024-03-09 09:00:00,2024-03-09 17:30:00,8 时30 "
        "分,,正常关机,30600,shutdown,,,,,122400\r\n"
        "0,2024-03-07 20:00:00,2024-03-07 23:00:00,3 时,anna,正常关机,10800,shutdown,,,anna,,\r\n";
    EXPECT_EQ(csv.out, kCsvHeader + rows);

    // Without --format the report prints the table.
    const ReportRun table = Report({"--offset", "480", file.path()});
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("开机时间"), std::string::npos);
    EXPECT_NE(table.out.find("2024-03-09 09:00:00  2024-03-09 17:30:00  8 时30 分"),
              std::string::npos);
    EXPECT_NE(table.out.find("记录数:3  天数:3  总计:11小时  平均:3(小时/次)\n"),
              std::string::npos);
}

// Covers what the exit status and the error text tell. A log with a cut-off tail still gives its
// sessions and status 0, with a note on the error stream; an input that cannot be opened or
// recognised gives 1, and a usage error gives 2.
TEST(ReportExitStatus, SaysWhyAndKeepsWhatWasRead) {
    ScratchFile partial("partial.wtmp");
    // The last argument adds the 100 bytes of an incomplete record, the size that the message
    // below has to name. The whole records before it still give their three sessions.
    WriteWtmp(partial.path(), WorkedExample(), 100);
    // A record cut off at the end is skipped, which is told, and no damage (damage: 3, in the
    // hostile files' table).
    const ReportRun damaged =
        Report({"--format", FormatName(ReportKind::Json), "--offset", "-300", partial.path()});
    EXPECT_EQ(damaged.status, 0);
    EXPECT_NE(damaged.err.find(partial.path() + ": partial record of 100 bytes"), std::string::npos)
        << damaged.err;
    const auto j = nlohmann::json::parse(damaged.out);
    EXPECT_EQ(j["complete"], true);
    EXPECT_EQ(j["offset_minutes"], -300);
    EXPECT_EQ(j["sessions"].size(), 3u);

    ScratchFile text("notes.txt");
    const std::string words = "just some words, not a log\n";
    // WriteBytes takes bytes, so the text is viewed as uint8_t through a span. The span owns
    // nothing, hence the named string that holds the words.
    WriteBytes(text.path(),
               std::span(reinterpret_cast<const uint8_t*>(words.data()), words.size()));
    // Headers of zeros: an .evt's header and an .evtx's first block zeroed, and a file of zeros,
    // none of which is a wtmp either.
    ScratchFile zeroedEvt("zeroed.evt"), zeroedEvtx("zeroed.evtx"), zeros("zeros");
    const std::vector<EventRecordEntry> boot = {{evt_id::kBoot, 1709769600, {}, 0}};
    // A well-formed log is built first and then loses its header, so a record is still there
    // behind the zeros and the file must be refused all the same.
    std::vector<uint8_t> evt = BuildEvt(boot).bytes;
    std::fill_n(evt.begin(), 48, uint8_t{0});  // its header
    WriteBytes(zeroedEvt.path(), evt);
    std::vector<uint8_t> evtx(0x1000 + 0x10000, 0);
    // The length of 8 takes in the literal's closing zero byte, which is part of the chunk
    // signature. The file thus has a proper chunk signature at 0x1000 after a header block of
    // zeros.
    std::copy_n("ElfChnk", 8, evtx.begin() + 0x1000);
    WriteBytes(zeroedEvtx.path(), evtx);
    WriteBytes(zeros.path(), std::vector<uint8_t>(1536, 0));
    // The hex escape ends at the bracket, which is no hex digit, so the name holds the single byte
    // 0x1b followed by [2J.
    const std::string raw = "no-such\x1b[2J.evt";
    // Each case gives the arguments, the exit status and a part of the error text. Offsets are
    // whole decimal minutes from -2880 to 2880, two days either way, so 2881 is the first value
    // refused. A number too long for an integer type must be reported as out of range, not as
    // something that is no number.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string errPart;
    } cases[] = {
        {{text.path()}, 1, "not a recognised log"},
        {{zeroedEvt.path()}, 1, "is not a recognised log"},
        {{zeroedEvtx.path()}, 1, "is not a recognised log"},
        {{zeros.path()}, 1, "is not a recognised log"},
        {{""}, 2, "FILE is empty"},
        // The control character of a name comes out escaped.
        {{raw}, 1, "no-such\\x1b[2J.evt: cannot open: No such file or directory"},
        {{"no-such-file.evt"}, 1, "no-such-file.evt: cannot open"},
        {{"--format", "xml"}, 2, "--format"},
        {{"--offset", "abc"}, 2, "--offset: not a whole number: abc"},
        {{"--offset", "1.5"}, 2, "--offset: not a whole number: 1.5"},
        {{"--offset", "0x10"}, 2, "--offset: not a whole number: 0x10"},
        {{"--offset", ""}, 2, "--offset: not a whole number"},
        {{"--offset", "2881"}, 2, "--offset: 2881 is out of range"},
        {{"--offset=-2881"}, 2, "--offset: -2881 is out of range"},
        {{"--offset", "99999999999999999999999"}, 2, "99999999999999999999999 is out of range"},
        {{"a", "b"}, 1, "a: cannot open"},
    };
    for (const auto& c : cases) {
        const ReportRun run = Report(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // A refused command line or file leaves the output empty, so a caller that reads it gets
        // no half-written report.
        EXPECT_TRUE(run.out.empty()) << c.args.back();
    }
}

// With no login in the log the JSON says that the user column is hidden, and the table leaves out
// that column's heading.
TEST(ReportJson, HidesTheUserColumnWhenNoSessionHasAUser) {
    ScratchFile file("nouser.wtmp");
    const std::vector<WtmpEntry> log = {BootEntry(kMar7), ShutdownEntry(kMar7 + 3600)};
    WriteWtmp(file.path(), log);
    const ReportRun run =
        Report({"--format", FormatName(ReportKind::Json), "--offset", "0", file.path()});
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["user_column_visible"], false);
    const ReportRun table = Report({"--offset", "0", file.path()});
    EXPECT_EQ(table.out.find("登录用户"), std::string::npos);
}

// Checks the help text against the exit statuses and the list of formats, then the version line,
// then the spellings of --offset that are accepted; those refused are in the table of
// ReportExitStatus.
TEST(ReportCommandLine, PrintsHelpAndVersionAndTakesOffsetsAsWholeMinutes) {
    const ReportRun help = Report({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* status :
         {"Exit status: 0 done", "1 the log cannot be opened or is not a log (a journal without",
          "memory ran out while reading it", "or the report cannot", "2 a usage error",
          "3 reading stopped at a damaged record"}) {
        EXPECT_NE(help.out.find(status), std::string::npos) << status << " in\n" << help.out;
    }
    // The kinds of saved log it reads, and each format with what it prints.
    std::vector<std::string> named = {".evt,", ".evtx", "wtmp"};
    for (const ReportFormat& format : kReportFormats) {
        // The expected text is put together from kReportFormats, so a format added there must show
        // up in the help in the form "name (help)" without a change to this test.
        named.push_back(std::string(format.name) + " (" + std::string(format.help) + ")");
    }
    for (const std::string& text : named) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text << " in\n" << help.out;
    }

    const ReportRun version = Report({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantor-report 4.0.2\n");
    EXPECT_EQ(version.err, "");

    ScratchFile file("offsets.wtmp");
    WriteWtmp(file.path(), WorkedExample());
    // A leading zero does not mean octal: 010 is 10 minutes, not 8. A plus sign is allowed, -0 is
    // 0, and both ends of the range are accepted.
    const struct {
        const char* offset;
        int minutes;
    } cases[] = {{"480", 480}, {"+480", 480},  {"-300", -300},  {"010", 10},
                 {"-0", 0},    {"2880", 2880}, {"-2880", -2880}};
    for (const auto& c : cases) {
        const ReportRun run =
            Report({"--format", FormatName(ReportKind::Json), "--offset", c.offset, file.path()});
        ASSERT_EQ(run.status, 0) << c.offset << ": " << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["offset_minutes"], c.minutes) << c.offset;
    }
}

// One session a day from 2024-03-07 00:00 UTC, each 3 hours long with one login: users[0] on
// the oldest.
std::vector<WtmpEntry> SessionsOf(const std::vector<std::string>& users) {
    std::vector<WtmpEntry> log;
    for (std::size_t i = 0; i < users.size(); ++i) {
        // Stepping by a whole day gives each session its own date, so the number of users is also
        // the number of days in the summary.
        const uint32_t boot = kMar7 + static_cast<uint32_t>(i) * 86400;
        log.push_back(BootEntry(boot));
        // The login comes a minute after the boot and has no logout, so the shutdown ends it.
        log.push_back(LoginEntry(users[i], "tty1", boot + 60));
        log.push_back(ShutdownEntry(boot + 3 * 3600));
    }
    return log;
}

// A name with a quote, a comma, a CR or a LF is put in quotes and its own quotes are doubled, so a
// single quote mark becomes four. Line breaks inside the name stay as they are. The name appears
// twice in a row, as the session's user and in the later list of users, and both fields must be
// quoted alike.
TEST(ReportCsv, QuotesFieldsWithQuotesAndLineBreaks) {
    const struct {
        const char* user;
        const char* field;
    } cases[] = {
        {"plain", "plain"},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},           {"cr\rhere", "\"cr\rhere\""},
        {"lf\nhere", "\"lf\nhere\""}, {"crlf\r\n", "\"crlf\r\n\""},
        {"a,b", "\"a,b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        ScratchFile file("quotes.wtmp");
        WriteWtmp(file.path(), SessionsOf({c.user}));
        const ReportRun csv =
            Report({"--format", FormatName(ReportKind::Csv), "--offset", "0", file.path()});
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(csv.out, std::string(kCsvHeader) +
                               "0,2024-03-07 00:00:00,2024-03-07 03:00:00,3 时," + c.field +
                               ",正常关机,10800,shutdown,,," + c.field + ",,\r\n");
    }
}

// Chart hours are not rounded: 5400 s is 1.5 h. The run time text leaves out units that are zero,
// so 88200 s reads as 1 day 30 minutes with no hours between. The hours chosen have exact binary
// values, which lets them be compared with ==.
TEST(ReportJson, ChartHoursKeepTheirFraction) {
    const struct {
        uint32_t seconds;
        double hours;
        const char* runTime;
    } cases[] = {
        {5400, 1.5, "1 时30 分"},
        {2700, 0.75, "45 分"},
        {10800, 3.0, "3 时"},
        {86400 + 1800, 24.5, "1 天30 分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ScratchFile file("fraction.wtmp");
        const std::vector<WtmpEntry> log = {BootEntry(kMar7), ShutdownEntry(kMar7 + c.seconds)};
        WriteWtmp(file.path(), log);
        const ReportRun run =
            Report({"--format", FormatName(ReportKind::Json), "--offset", "0", file.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["sessions"][0]["run_seconds"], c.seconds);
        EXPECT_EQ(j["sessions"][0]["run_time"], c.runTime);
        // The longest case ends at 00:30 on the 8th but still makes one bar, under the day of its
        // boot and with the full 24.5 hours.
        ASSERT_EQ(j["chart"].size(), 1u);
        EXPECT_EQ(j["chart"][0]["label"], "2024-03-07");
        EXPECT_EQ(j["chart"][0]["hours"].get<double>(), c.hours);
    }
}

// Compares the whole table, since a raw control character could move the cursor or break a row,
// and a wrong width would shift the last column.
TEST(ReportTable, ShowsControlCharactersAsEscapesAndAlignsThem) {
    ScratchFile file("controls.wtmp");
    // The first name is the widest once escaped: 7 + 8 + 3 = 18 columns. The user column is
    // therefore 18 wide plus two spaces, and the shorter names are padded to it. The Chinese
    // heading counts two columns for a character, 8 in all, and gets 12 spaces. The names go in
    // oldest first and so come out in reverse.
    WriteWtmp(file.path(), SessionsOf({"\x1b[2J\x1b[31mred", "two\nlines", "del\x7f", "\t\r"}));
    const ReportRun table = Report({"--offset", "0", file.path()});
    ASSERT_EQ(table.status, 0) << table.err;
    // Each escape takes the columns of its own characters: the widest user sets the column.
    EXPECT_EQ(
        table.out,
        "  开机时间             关机时间             运行时长  登录用户            信息\n"
        "  2024-03-10 00:00:00  2024-03-10 03:00:00  3 时      \\t\\r                正常关机\n"
        "  2024-03-09 00:00:00  2024-03-09 03:00:00  3 时      del\\x7f             正常关机\n"
        "  2024-03-08 00:00:00  2024-03-08 03:00:00  3 时      two\\nlines          正常关机\n"
        "  2024-03-07 00:00:00  2024-03-07 03:00:00  3 时      \\x1b[2J\\x1b[31mred  正常关机\n"
        "记录数:4  天数:4  总计:12小时  平均:3(小时/次)\n");
}

// The report decodes names as the window does, whatever the locale it runs in (cron runs
// programs in the C locale).
TEST(ReportJson, ShowsUserNamesAsTheWindowDoesInEveryLocale) {
    std::vector<WtmpEntry> log;
    std::vector<std::string> shown;  // newest first, as the report lists them
    uint32_t day = kMar7;
    // Adds one session to the log and its expected name to shown, keeping the two in step: the log
    // grows at the end and shown at the front. day moves on by a day with each call, so the order
    // of the calls is the order of the sessions.
    const auto session = [&](const std::string& user, const std::string& text) {
        log.insert(log.end(),
                   {BootEntry(day), LoginEntry(user, "tty1", day + 60), ShutdownEntry(day + 3600)});
        shown.insert(shown.begin(), text);
        day += 86400;
    };
    for (const auto& c : kUserNameCases) session(c.bytes, c.shown);
    std::string zhang936;
    // The two bytes are one character in code page 936, the same one that zhang holds below.
    // Fifteen of them make 30 bytes.
    for (int i = 0; i < 15; ++i) zhang936 += "\xD5\xC5";
    // Names filling their 32-byte field: the character the field's end cut off is not shown.
    session(std::string(30, 'u') + "\xE5\xBC", std::string(30, 'u'));
    std::string zhang;
    for (int i = 0; i < 15; ++i) zhang += "张";
    // 30 bytes, an x and a lone lead byte again make 32. The lead byte has lost its second half
    // and is dropped, while the x before it stays.
    session(zhang936 + "x\xCE", zhang + "x");
    ScratchFile file("names.wtmp");
    WriteWtmp(file.path(), log);

    // The name is copied at once, because a later setlocale call may overwrite the string that the
    // returned pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        // A locale that the system does not have gives a null pointer and is passed over. The C
        // locale exists everywhere, so the loop tests at least that one.
        if (std::setlocale(LC_ALL, locale) == nullptr) continue;
        const ReportRun run =
            Report({"--format", FormatName(ReportKind::Json), "--offset", "0", file.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto j = nlohmann::json::parse(run.out);
        std::vector<std::string> users;
        for (const auto& s : j["sessions"]) users.push_back(s["user"]);
        EXPECT_EQ(users, shown) << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, before.c_str());
}

// Reads a real saved log where the directory of such logs exists, and is skipped, not failed,
// where it does not. The boot time and the count of 24 sessions belong to that very file, so
// another file under the same name would need new figures.
TEST(ReportRealLogs, ReadsTheSavedXpLog) {
    const std::string dir = RealLogsDir();
    if (dir.empty()) GTEST_SKIP() << "no real saved logs beside the project";

    const ReportRun xp = Report({"--format", FormatName(ReportKind::Json), "--offset", "0",
                                 dir + "/plaso-winxp-SysEvent.Evt"});
    ASSERT_EQ(xp.status, 0) << xp.err;
    const auto j = nlohmann::json::parse(xp.out);
    EXPECT_EQ(j["source"]["kind"], "evt");
    EXPECT_EQ(j["complete"], true);
    EXPECT_FALSE(j["sessions"].empty());
    // The newest boot is among the records reached only through the end-of-file record.
    EXPECT_EQ(j["sessions"][0]["boot"], "2012-04-06 19:01:50");
    EXPECT_EQ(j["sessions"].size(), 24u);
}

}  // namespace
