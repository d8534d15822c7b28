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
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_columns.h"
#include "report/command_line.h"
#include "report/input_spool.h"
#include "report/json_text.h"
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
    errno = 0;
    file.open(NativePath(path), std::ios::binary | std::ios::trunc);
    if (file.is_open()) return true;
    Say(tell, path, "cannot write: " + LastWriteFailure().reason);
    return false;
}

// Reads the log and writes its report to target, while the log is read, so that memory stays
// flat whatever its size.
// With several, one computer's report in a report of several computers', the first of them
// where first is set.
ScanOutcome WriteReport(const CommandLine& line, LogOrigin origin, const std::string& path,
                        const std::string& computer, EventSource& source, std::ostream& target,
                        bool targetIsTerminal, const Messages& tell,
                        const JsonComputer* several = nullptr, bool first = true) {
    std::optional<ProgressLine> progress;
    if (StandardErrorIsTerminal())
        source.SetProgress(progress.emplace(tell.err, tell.program).Hook());
    // A given offset shifts every record alike; without one, each record is read by this
    // computer's zone rules at its own instant, and the report names the offset in force now.
    const std::optional<int32_t> given = line.output.offsetMinutes;
    const int32_t offset = given ? *given : ComputeLocalOffset();
    const LocalTimeRule localTime =
        given ? LocalTimeRule::Fixed(*given) : LocalTimeRule::ThisComputer();
    CsvOptions csv{targetIsTerminal ? CsvTarget::Terminal : CsvTarget::File,
                   line.output.byteOrderMark};
    if (several != nullptr) {
        csv.computer = &several->name;
        csv.header = first;
    }
    ReportInput input{source, localTime, offset, DefaultVantorTexts(), RegionalTimeSeparator(),
                      origin, path,      csv,    line.filter,          {}};
    if (line.output.format->kind == ReportKind::JsonLines) input.computer = computer;
    if (line.output.byUser) return WriteUserTimeReport(input, line.output.format->kind, target);
    if (several != nullptr && line.output.format->kind == ReportKind::Json) {
        return WriteJsonReport(input.source, input.localTime, input.offsetMinutes, input.texts,
                               input.timeSeparator, input.origin, input.sourcePath, input.filter,
                               target, several);
    }
    return line.output.format->write(input, target);
}

// The computer the chosen log belongs to, found only for the format that names it: a saved
// log's own, this computer's for its own logs.
std::string ComputerOfChosenLog(const CommandLine& line, const LogChoice& choice,
                                const std::string& inputCopy) {
    if (line.output.format->kind != ReportKind::JsonLines) return {};
    switch (choice.kind) {
        case LogKind::File:
            return ComputerOfLog(choice.path, true, ThisComputerName());
        case LogKind::StandardInput:
            return ComputerOfLog(inputCopy, true, ThisComputerName());
        default:
            return ThisComputerName();
    }
}

// The problems told on a line for each file they name, led by what: the logs of one computer
// are read as one, and each of them is damaged or not on its own.
void SayByFile(const Messages& tell, const std::string& computer, const std::string& what,
               const ReadProblems& problems) {
    for (auto begin = problems.begin(); begin != problems.end();) {
        const auto end = std::find_if(begin, problems.end(), [&](const ReadProblem& problem) {
            return problem.file != begin->file;
        });
        Say(tell, begin->file.empty() ? computer : begin->file,
            what + ProblemsText({begin, end}, ProblemLanguage::English));
        begin = end;
    }
}

// The logs of several computers, each read as one and reported in turn: JSON as the elements
// of one object, CSV and JSON Lines line after line. The gravest exit status of any.
int WriteComputers(const CommandLine& line, const std::vector<ComputerLogs>& computers,
                   std::ostream& target, bool targetIsTerminal, const Messages& tell) {
    const bool json = line.output.format->kind == ReportKind::Json;
    ReportOutput out(target);
    if (json) {
        AppendJsonKey(out.Pending().append("{"), kFormatVersionKey, true);
        AppendJsonNumber(out.Pending(), int64_t{kJsonFormatVersion});
        AppendJsonKey(out.Pending(), "computers");
        out.Pending() += '[';
        out.Flush();
    }
    int status = kExitDone;
    bool first = true;
    for (const ComputerLogs& computer : computers) {
        ReadProblem problem;
        const std::unique_ptr<EventSource> source =
            MakeComputerLog(computer, problem, line.log.threads);
        if (!problem.file.empty()) {
            SayByFile(tell, computer.computer, {}, {problem});
            status = std::max(status, kExitCannotOpen);
        }
        if (!source) continue;
        if (json && !first) {
            out.Pending() += ',';
            out.Flush();
        }
        const JsonComputer named{computer.computer, computer.files};
        std::string sources;
        for (const std::string& file : computer.files) {
            sources += sources.empty() ? file : ";" + file;
        }
        const ScanOutcome scan =
            WriteReport(line, LogOrigin::Saved, sources, computer.computer, *source, target,
                        targetIsTerminal, tell, &named, first);
        first = first && !scan.opened;
        // Exit 3 means damage alone: a log that outgrew memory is one that could not be read.
        if (!scan.opened || scan.outOfMemory) {
            SayByFile(tell, computer.computer, {}, scan.problem);
            status = std::max(status, kExitCannotOpen);
        } else if (!scan.complete) {
            SayByFile(tell, computer.computer, "reading stopped: ", scan.problem);
            status = std::max(status, kExitDamaged);
        } else {
            SayByFile(tell, computer.computer, {}, scan.remark);
        }
    }
    if (json) {
        out.Pending() += "]}\n";
        out.Flush();
    }
    return status;
}

}  // namespace

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams) {
    const Messages tell{err, streams.program};
    try {
        const CommandLine line = ParseCommandLine(ReportCommandLineSyntax(), argc, argv);
        if (line.ask == CommandLine::Ask::UsageError) return UsageFailure(line.text, tell);
        if (line.ask != CommandLine::Ask::Run) return Answer(line.text, out);

        const bool pipe = streams.in != nullptr && streams.inIsPipe;
        LogChoice choice =
            ChooseLog(line.log, pipe ? StandardInputUse::DashOrPipe : StandardInputUse::Dash);
        std::error_code ec;
        if (choice.kind == LogKind::File && choice.journalFolder.empty() &&
            std::filesystem::is_directory(NativePath(choice.path), ec)) {
            choice = {LogKind::Logs, {}, {}, {choice.path}};
        }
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
                choice = {LogKind::File, gathered.files.front(), {}, {}};
            } else {
                computers = GroupByComputer(gathered.files, ThisComputerName(), line.log.threads);
            }
        }
        if (!computers.empty()) {
            const ReportKind kind = line.output.format->kind;
            if (kind == ReportKind::Table || kind == ReportKind::Html) {
                return UsageFailure("several logs are reported with -f csv, json or jsonl", tell);
            }
            std::ofstream file;
            const bool toFile = !line.output.file.empty();
            if (toFile && !OpenOutput(line.output.file, file, tell)) return kExitCannotOpen;
            return WriteComputers(line, computers, toFile ? file : out,
                                  !toFile && streams.outIsTerminal, tell);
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

        std::ofstream file;
        const bool toFile = !line.output.file.empty();
        if (toFile && !OpenOutput(line.output.file, file, tell)) return kExitCannotOpen;
        std::ostream& target = toFile ? file : out;
        const ScanOutcome scan = WriteReport(
            line, choice.Origin(), path, ComputerOfChosenLog(line, choice, spool.path()), *source,
            target, !toFile && streams.outIsTerminal, tell);
        return ScanStatus(scan, name, tell);
    } catch (const ReportWriteError& e) {
        if (!e.brokenPipe()) tell.Line() << e.what() << '\n';
        return kExitCannotOpen;
    } catch (const std::bad_alloc&) {
        tell.Line() << ProblemText({ProblemCode::OutOfMemory, {}, {}, {}}, ProblemLanguage::English)
                    << '\n';
        return kExitCannotOpen;
    }
}
