// The one command line of vantor and vantor-report: the log each chooses for an argument list,
// or the usage error it refuses it with.
#include "report/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/program_entry.h"
#include "report/log_choice.h"
#include "report/report_main.h"
#include "shared/UPub_Version.h"

namespace {

// The log chosen as a word and its path, or "usage: " and the error, or what is asked instead.
std::string Chosen(const CommandLineSyntax& syntax, StandardInputUse input,
                   const std::vector<std::string>& args) {
    // The pointers borrow from syntax and args, which outlive the parse. The program's name takes
    // the place of argv[0], so the arguments start at 1 as in main.
    std::vector<const char*> argv = {syntax.program.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    const CommandLine line = ParseCommandLine(syntax, static_cast<int>(argv.size()), argv.data());
    // Help, version and usage errors end here with the parser's own text; only a line that is to
    // run goes on to the choice of a log.
    switch (line.ask) {
        case CommandLine::Ask::Help:
            return "help";
        case CommandLine::Ask::Version:
            return "version " + line.text;
        case CommandLine::Ask::UsageError:
            return "usage: " + line.text;
        case CommandLine::Ask::Run:
            break;
    }
    // The parser is not told about standard input; that enters here. The same empty argument list
    // thus gives this computer's log with Dash, but standard input with DashOrPipe.
    const LogChoice choice = ChooseLog(line.log, input);
    // Indexed by the value of choice.kind, so the words must keep the order of that enumeration; a
    // kind added in its middle would shift the names after it.
    const char* const kinds[] = {"this computer", "file",           "standard input",
                                 "journal",       "journal folder", "logs"};
    std::string chosen = kinds[static_cast<int>(choice.kind)];
    if (!choice.path.empty()) chosen += " " + choice.path;
    for (const std::string& path : choice.paths) chosen += " " + path;
    // The folder comes on top of the log, not in its place: wtmp with --journal-dir j gives both,
    // while the folder alone is a kind of its own with j expected once.
    if (!choice.journalFolder.empty()) chosen += " split by journal folder " + choice.journalFolder;
    return chosen;
}

// Each argument list is tried three ways: the report with a terminal-like input, the report that
// may take a pipe, and the window. A pipe matters only where no log is named; a lone dash matters
// only for the window, which takes it as a file.
TEST(CommandLine, ChoosesTheLogOrRefusesTheArgumentsOfEachProgram) {
    const CommandLineSyntax report = ReportCommandLineSyntax();
    const CommandLineSyntax window = WindowCommandLineSyntax();
    // An empty FILE is told before the conflict with --journal, so --journal with an empty name
    // gives this error and not the next one.
    const std::string empty =
        "usage: FILE is empty: name a log, or give none for this computer's own log";
    const std::string exclusive = "usage: --journal excludes FILE and --journal-dir";
    // Beside another log the dash is refused by the window as well, though alone it is a file's
    // name there.
    const std::string alone =
        "usage: - reads standard input, which is read alone, not beside other logs";
    const struct {
        std::vector<std::string> args;
        std::string report, reportFromPipe, window;
    } cases[] = {
        {{}, "this computer", "standard input", "this computer"},
        {{"a.evtx"}, "file a.evtx", "file a.evtx", "file a.evtx"},
        // The window has no standard input to read: "-" is a file's name there.
        {{"-"}, "standard input", "standard input", "file -"},
        // A slash starts a path on every system, never an option.
        {{"/help"}, "file /help", "file /help", "file /help"},
        {{"--", "-x"}, "file -x", "file -x", "file -x"},
        {{"--journal"}, "journal", "journal", "journal"},
        {{"--journal-dir", "j"}, "journal folder j", "journal folder j", "journal folder j"},
        // An empty folder names none, as no option at all.
        {{"--journal-dir", ""}, "this computer", "standard input", "this computer"},
        // A login log with the journal that tells its sleeps.
        {{"wtmp", "--journal-dir", "j"},
         "file wtmp split by journal folder j",
         "file wtmp split by journal folder j",
         "file wtmp split by journal folder j"},
        {{"--journal-dir", "j", "-"},
         "standard input split by journal folder j",
         "standard input split by journal folder j",
         "file - split by journal folder j"},
        {{"wtmp", "--journal-dir", ""}, "file wtmp", "file wtmp", "file wtmp"},
        {{""}, empty, empty, empty},
        {{"--journal", "a.evtx"}, exclusive, exclusive, exclusive},
        {{"--journal", ""}, empty, empty, empty},
        {{"--journal", "-"}, exclusive, exclusive, exclusive},
        {{"--journal", "--journal-dir", "j"}, exclusive, exclusive, exclusive},
        // Both programs read several logs.
        {{"a.evtx", "b.evtx"}, "logs a.evtx b.evtx", "logs a.evtx b.evtx", "logs a.evtx b.evtx"},
        {{"a.evtx", "dir"}, "logs a.evtx dir", "logs a.evtx dir", "logs a.evtx dir"},
        {{"a.evtx", "-"}, alone, alone, alone},
        {{"a.evtx", ""}, empty, empty, empty},
        {{"--journal", "a.evtx", "b.evtx"}, exclusive, exclusive, exclusive},
        {{"--help"}, "help", "help", "help"},
        {{"-V"},
         "version vantor-report " VANTOR_VERSION "\n",
         "version vantor-report " VANTOR_VERSION "\n",
         "usage: The following argument was not expected: -V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Chosen(report, StandardInputUse::Dash, c.args), c.report);
        EXPECT_EQ(Chosen(report, StandardInputUse::DashOrPipe, c.args), c.reportFromPipe);
        EXPECT_EQ(Chosen(window, StandardInputUse::None, c.args), c.window);
    }
}

// The help, and the man page made from it, name each value by the word its text uses, without
// CLI11's notation of types, checks and conflicts.
TEST(CommandLine, HelpNamesEachValueInPlainWords) {
    // The two spaces after each word are part of the check: they prove that the word ends there,
    // so FORMAT followed by a list of its allowed values would not match.
    const struct {
        CommandLineSyntax syntax;
        std::vector<std::string> shown;
    } programs[] = {
        {ReportCommandLineSyntax(),
         {"  FILE  ", "-f,--format FORMAT  ", "--offset MINUTES  ", "-o,--output FILE  ",
          "--since DATE  ", "-n N  ", "--journal-dir DIR  "}},
        {WindowCommandLineSyntax(), {"  FILE  ", "--journal  "}},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.syntax.program);
        // The program's name and --help make up the count of 2 passed below; the array has no null
        // pointer at its end.
        const char* argv[] = {program.syntax.program.c_str(), "--help"};
        const std::string help = ParseCommandLine(program.syntax, 2, argv).text;
        for (const std::string& part : program.shown) {
            EXPECT_NE(help.find(part), std::string::npos) << part << " in\n" << help;
        }
        // The first loop alone would pass if the notation stood elsewhere in the help, so its
        // pieces are looked for in the whole text.
        for (const char* notation : {"TEXT", "INT", ":{", ":NONNEGATIVE", "Excludes", "Needs"}) {
            EXPECT_EQ(help.find(notation), std::string::npos) << notation << " in\n" << help;
        }
    }
}

// Rows with several mistakes fix which one is told. A bad --since comes before a bad --until,
// though typed after it, and before an empty FILE; then an empty FILE, the --journal conflict and
// last --bom without csv. The format's name is taken in either case. A count for -n is plain
// digits up to 18446744073709551615, the largest 64-bit value, with 0 allowed; signs, fractions,
// exponents and larger numbers are refused with the argument quoted as typed.
TEST(CommandLine, TellsTheReportsFirstMistakeInTheOrderOfItsChecks) {
    const CommandLineSyntax report = ReportCommandLineSyntax();
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--until", "2024-02-30", "--since", "2024-3-7", ""},
         "usage: --since: not a date (yyyy-MM-dd[Thh:mm[:ss]][Z], today, yesterday, now or -7d): "
         "2024-3-7"},
        {{"--bom", "--journal", ""},
         "usage: FILE is empty: name a log, or give none for this computer's own log"},
        {{"--bom", "--journal", "a.evtx"}, "usage: --journal excludes FILE and --journal-dir"},
        {{"--bom", "-f", "json", "a.evtx"}, "usage: --bom is for --format csv"},
        {{"--bom", "-f", "CSV", "a.evtx"}, "file a.evtx"},
        {{"-n", "-1", "a.evtx"}, "usage: -n: not a count of sessions: -1"},
        {{"-n", "+3", "a.evtx"}, "usage: -n: not a count of sessions: +3"},
        {{"-n", "1.5", "a.evtx"}, "usage: -n: not a count of sessions: 1.5"},
        {{"-n", "1e3", "a.evtx"}, "usage: -n: not a count of sessions: 1e3"},
        {{"-n", "99999999999999999999", "a.evtx"},
         "usage: -n: not a count of sessions: 99999999999999999999"},
        {{"-n", "0", "a.evtx"}, "file a.evtx"},
        {{"-n", "18446744073709551615", "a.evtx"}, "file a.evtx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Despite its name, error also holds the chosen log of the rows that are accepted, such as
        // -n 0, so the limits are checked from both sides.
        EXPECT_EQ(Chosen(report, StandardInputUse::Dash, c.args), c.error);
    }
}

}  // namespace
