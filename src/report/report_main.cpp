/*
 * Runs one report from command line to exit status. The arguments are parsed first, then a log is
 * chosen, and a folder or several names are gathered into a list of files. Two or more logs go to
 * WriteComputers as a group. A single one is opened as an EventSource, which the format's writer
 * reads while it prints, and ScanStatus turns the outcome into the status. The order matters: the
 * log is opened before the single report's output file, and standard input is copied to a spool
 * before anything reads it by path.
 */
#include "report/report_main.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/computer_logs.h"
#include "history/logs/login/journal_log.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_columns.h"
#include "report/command_line.h"
#include "report/computer_summary.h"
#include "report/computers_report.h"
#include "report/input_spool.h"
#include "report/log_choice.h"
#include "report/progress_line.h"
#include "report/report_formats.h"
#include "report/report_output.h"
#include "report/scan_status.h"
#include "report/standard_streams.h"
#include "report/terminal_text.h"
#include "report/user_time_report.h"
#include "shared/UPub_Version.h"
#include "shared/computer_name.h"
#include "shared/native_path.h"
#include "shared/terminal.h"

namespace {

// Printed as the help's footer, so it has to be kept in step with the kExit constants that
// RunReport and ScanStatus return.
constexpr char kExitStatuses[] =
    "Exit status: 0 done; 1 the log cannot be opened or is not a log (a journal without entries\n"
    "too), memory ran out while reading it, or the report cannot be written (without a word when\n"
    "the reader of a pipe went away, as with | head); 2 a usage error;\n"
    "3 reading stopped at a damaged record (the sessions read before it are printed).\n"
    "On Windows a console gets the report through its Unicode call, so Chinese shows right on\n"
    "any code page; a file or a pipe gets UTF-8.";

}  // namespace

CommandLineSyntax ReportCommandLineSyntax() {
    CommandLineSyntax syntax;
    syntax.program = "vantor-report";
    syntax.description =
        "Shows when this computer was switched on and off, from its system log, a saved log "
        "(.evt, .evtx, wtmp or wtmpdb) or the systemd journal.";
    syntax.reportOptions = true;
    syntax.severalLogs = true;
    syntax.fileHelp =
        "A saved log (.evt, .evtx, wtmp or wtmpdb), or - for standard input; without it, "
        "standard input when that is a pipe, else this computer's own log. Several logs, or "
        "folders of them, are read by the computer each belongs to";
    syntax.journalHelp = "Read this computer's systemd journal (Linux)";
    syntax.journalFolderHelp =
        "Read the systemd journal files of a folder, such as a copied /var/log/journal; with "
        "FILE, a wtmp or wtmpdb, split its sessions by that journal's sleeps (Linux)";
    syntax.versionFlags = "-V,--version";
    // VANTOR_VERSION has to be a string literal, because it is joined to the text before it at
    // compile time.
    syntax.versionText = "vantor-report " VANTOR_VERSION;
    syntax.versionHelp = "Print the version and exit";
    syntax.footer = kExitStatuses;
    return syntax;
}

namespace {

// A usage error: one line, and where the options are told.
int UsageFailure(const std::string& what, const Messages& tell) {
    tell.Line() << what << "\nTry vantor-report --help for the options.\n";
    return kExitUsage;
}

// The help or the version, whose failed write is the report's.
int Answer(const std::string& text, std::ostream& out) {
    out << text;
    // FlushChecked throws ReportWriteError when out refused the text, so kExitDone is reached only
    // after a successful flush; RunReport catches the error.
    FlushChecked(out);
    return kExitDone;
}

// The chosen log as the messages name it.
std::string LogName(const LogChoice& choice, const std::string& path) {
    switch (choice.kind) {
        case LogKind::StandardInput:
            return "standard input";
        case LogKind::Journal:
            return "systemd journal";
        case LogKind::ThisComputer:
            // An empty path means there is no file to name, so the messages fall back on a general
            // name.
            return path.empty() ? "System log" : path;
        default:
            return path;
    }
}

// The chosen log's source, standard input (in, not null) first copied to spool; nothing, told,
// when it cannot be had.
std::unique_ptr<EventSource> OpenLog(const LogChoice& choice, const std::string& name,
                                     std::istream* in, InputSpool& spool, const Messages& tell) {
    if (choice.kind == LogKind::StandardInput) {
        std::string problem;
        // The copy has to be complete before MakeChosenLog runs, since the source for standard
        // input is made from spool.path(). RunReport has already turned away a null in.
        if (!spool.Fill(*in, problem)) {
            Say(tell, name, problem);
            return nullptr;
        }
    }
    ReadProblem problem;
    std::unique_ptr<EventSource> source = MakeChosenLog(choice, problem, spool.path());
    const std::string reason = ProblemText(problem, ProblemLanguage::English);
    const bool journal = choice.kind == LogKind::Journal || choice.kind == LogKind::JournalFolder;
    if (!source && journal) {
        // Not a fault of the log named: this system keeps no journal.
        tell.Line() << reason << '\n';
    } else if (!source) {
        Say(tell, name, reason);
    } else if (choice.kind == LogKind::ThisComputer) {
        // This computer may keep more than one kind of log: say which one is read.
        tell.Line() << "reading " << EscapeControlCharacters(name) << " (" << source->Kind()
                    << ")\n";
    }
    return source;
}

// The file of -o, opened; false, told, when it cannot be written.
bool OpenOutput(const std::string& path, std::ofstream& file, const Messages& tell) {
    // An errno left by some earlier call must not pass for the reason this open failed.
    errno = 0;
    // Truncating empties an existing file at once, so callers do this only after the checks that
    // could still end the run. Binary mode keeps Windows from turning each newline into two
    // characters.
    file.open(NativePath(path), std::ios::binary | std::ios::trunc);
    if (file.is_open()) return true;
    Say(tell, path, "cannot write: " + LastWriteFailure().reason);
    return false;
}

// Reads the log and writes its report to target, while the log is read, so that memory stays
// flat whatever its size; or, with --summary, its summary once it is read.
ScanOutcome WriteReport(const ReportSettings& settings, LogOrigin origin, const std::string& path,
                        const std::string& computer, EventSource& source, std::ostream& target,
                        const Messages& tell) {
    // Declared outside the if so that the line lives through the whole read, during which the
    // source may call its hook.
    std::optional<ProgressLine> progress;
    if (StandardErrorIsTerminal())
        source.SetProgress(progress.emplace(tell.err, tell.program).Hook());
    // Tested before byUser, so a summary wins when both are set.
    if (settings.summary) {
        ComputerSummary summary;
        summary.computer = computer;
        const ScanOutcome scan =
            ReadComputerSummary(source, settings.localTime, DefaultVantorTexts(),
                                RegionalTimeSeparator(), origin, settings.filter, summary);
        // A log that never opened prints no summary, but one that stopped at damage still prints
        // what was read up to there. The writer takes a range of summaries, here a range of one.
        if (scan.opened) settings.format->writeSummary({&summary, 1}, settings.csv, target);
        return scan;
    }
    // The values are matched to the members by position, so their order has to follow the
    // declaration of ReportInput.
    const ReportInput input{source,
                            settings.localTime,
                            settings.offsetMinutes,
                            DefaultVantorTexts(),
                            RegionalTimeSeparator(),
                            origin,
                            path,
                            settings.csv,
                            settings.filter,
                            {computer, {path}}};
    if (settings.byUser) return WriteUserTimeReport(input, settings.format->kind, target);
    return settings.format->write(input, target);
}

// The computer the chosen log belongs to, found only for the format that names it: a saved
// log's own, this computer's for its own logs.
std::string ComputerOfChosenLog(const CommandLine& line, const LogChoice& choice,
                                const std::string& inputCopy) {
    // With CSV and no --summary, for example, the result is an empty name and the log is not
    // looked into for it.
    if (line.output.format->kind != ReportKind::JsonLines && !line.output.summary) return {};
    switch (choice.kind) {
        case LogKind::File:
            return ComputerOfLog(choice.path, true, ThisComputerName());
        case LogKind::StandardInput:
            // The spool's copy stands in for the log's path, so OpenLog must have filled it before
            // this is called.
            return ComputerOfLog(inputCopy, true, ThisComputerName());
        case LogKind::Journal:
        case LogKind::JournalFolder: {
            // A journal that yields no computer name is put down to this computer.
            const std::string computer = JournalComputer(choice.path);
            return computer.empty() ? ThisComputerName() : computer;
        }
        default:
            return ThisComputerName();
    }
}

}  // namespace

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams) {
    // Made outside the try so that the handlers below can use it. It holds references to err and
    // streams.program, which both outlive the call.
    const Messages tell{err, streams.program};
    try {
        const CommandLine line = ParseCommandLine(ReportCommandLineSyntax(), argc, argv);
        if (line.ask == CommandLine::Ask::UsageError) return UsageFailure(line.text, tell);
        // Help and version text goes to out, not err, so it can be piped like a report.
        if (line.ask != CommandLine::Ask::Run) return Answer(line.text, out);

        const bool pipe = streams.in != nullptr && streams.inIsPipe;
        // A pipe is read without being named only under DashOrPipe; otherwise standard input has
        // to be asked for with "-".
        LogChoice choice =
            ChooseLog(line.log, pipe ? StandardInputUse::DashOrPipe : StandardInputUse::Dash);
        std::error_code ec;
        // The overload with ec does not throw: a path that does not exist gives false, stays a
        // File, and is reported by OpenLog under its own name. A file paired with a journal folder
        // is left alone.
        if (choice.kind == LogKind::File && choice.journalFolder.empty() &&
            std::filesystem::is_directory(NativePath(choice.path), ec)) {
            choice = {LogKind::Logs, {}, {}, {choice.path}};
        }
        // Filled only when two or more logs were gathered; while it is empty, the single-log path
        // further down is taken.
        std::vector<ComputerLogs> computers;
        if (choice.kind == LogKind::Logs) {
            const GatheredLogs gathered = GatherLogs(choice.paths);
            if (gathered.skipped > 0) {
                tell.Line() << gathered.skipped << (gathered.skipped == 1 ? " file" : " files")
                            << " skipped: no log\n";
            }
            if (gathered.files.empty()) {
                tell.Line() << "no log to read\n";
                return kExitCannotOpen;
            }
            // One log alone is reported as when it is named by itself.
            if (gathered.files.size() == 1) {
                // A folder holding one log and two other files, for example, prints "2 files
                // skipped: no log" if both are counted as skipped, then goes on as if that log had
                // been named.
                choice = {LogKind::File, gathered.files.front(), {}, {}};
            } else {
                computers = GroupByComputer(gathered.files, ThisComputerName(), line.log.threads);
            }
        }
        std::ofstream file;
        const bool toFile = !line.output.file.empty();
        // With -o the report does not count as going to a terminal, even when out is one.
        const bool toTerminal = !toFile && streams.outIsTerminal;
        if (!computers.empty()) {
            // Refused before OpenOutput, so that this usage error does not empty an existing
            // output file.
            if (line.output.byUser) {
                return UsageFailure("--by-user reads one log; several were given", tell);
            }
            if (toFile && !OpenOutput(line.output.file, file, tell)) return kExitCannotOpen;
            return WriteComputers(ReportSettingsOf(line, toTerminal), computers,
                                  toFile ? file : out, tell);
        }
        const std::string path = ChosenLogPath(choice);
        const std::string name = LogName(choice, path);
        // Else the spool's file would take standard input's descriptor and be read back empty.
        if (choice.kind == LogKind::StandardInput && streams.in == nullptr) {
            return UsageFailure("\"-\" reads standard input, which is closed", tell);
        }
        // Before the source, which must be closed before its file can go on Windows.
        InputSpool spool;
        const std::unique_ptr<EventSource> source = OpenLog(choice, name, streams.in, spool, tell);
        if (!source) return kExitCannotOpen;

        // Opened only once the log is open: a log that cannot be read leaves an earlier report in
        // that file untouched.
        if (toFile && !OpenOutput(line.output.file, file, tell)) return kExitCannotOpen;
        // ComputerOfChosenLog is an argument here, so it runs after the spool is filled and before
        // the first event is read for the report.
        const ScanOutcome scan = WriteReport(ReportSettingsOf(line, toTerminal), choice.Origin(),
                                             path, ComputerOfChosenLog(line, choice, spool.path()),
                                             *source, toFile ? file : out, tell);
        // Comes after the report, so a damaged log still has its sessions printed before the
        // message and status 3.
        return ScanStatus(scan, name, tell);
    } catch (const ReportWriteError& e) {
        // A reader that went away gets no message, yet the status is still kExitCannotOpen.
        if (!e.brokenPipe()) tell.Line() << e.what() << '\n';
        return kExitCannotOpen;
    } catch (const std::bad_alloc&) {
        // Catches memory running out anywhere in the run; a scan that reports it through
        // outOfMemory instead ends in the same status by way of ScanStatus.
        tell.Line() << ProblemText({ProblemCode::OutOfMemory, {}, {}, {}}, ProblemLanguage::English)
                    << '\n';
        return kExitCannotOpen;
    }
}
