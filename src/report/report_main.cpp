#include "report/report_main.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "history/logs/local_system_log.h"
#include "history/logs/log_file.h"
#include "history/logs/login/journal_log.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "report/input_spool.h"
#include "report/progress_line.h"
#include "report/report_formats.h"
#include "report/report_output.h"
#include "report/session_filter.h"
#include "report/standard_streams.h"
#include "report/terminal_text.h"
#include "shared/UPub_Version.h"
#include "shared/native_path.h"
#include "shared/terminal.h"

namespace {

constexpr int kDone = 0;
constexpr int kCannotOpen = 1;  // also: the report could not be written
constexpr int kUsage = 2;
constexpr int kDamaged = 3;

// Two days either way: wider than the offset of any time zone (UTC-12 to UTC+14), narrow enough
// to catch a number that was meant as something else.
constexpr int32_t kMinutesPerDay = 24 * 60;
constexpr int32_t kMaxOffsetMinutes = 2 * kMinutesPerDay;

constexpr char kExitStatuses[] =
    "Exit status: 0 done; 1 the log cannot be opened or is not a log, or the report cannot be\n"
    "written (without a word when the reader of a pipe went away, as with | head); 2 a usage\n"
    "error; 3 reading stopped at a damaged record (the sessions read before it are printed).\n"
    "On Windows a console gets the report through its Unicode call, so Chinese shows right on\n"
    "any code page; a file or a pipe gets UTF-8.";

constexpr char kStandardInput[] = "-";

struct ReportOptions {
    std::string format{kReportFormats.front().name};
    std::optional<int32_t> offset;
    std::string file;
    bool journal = false;
    std::string journalDir;
    std::string output;
    bool byteOrderMark = false;
    std::string since, until;
    std::optional<std::size_t> count;
};

// A usage error found after parsing, told as CLI11 tells its own.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The filter of --since, --until and -n.
SessionFilter FilterOf(const ReportOptions& options) {
    SessionFilter filter;
    for (const auto& [text, endOfDay, bound, name] :
         {std::tuple{&options.since, false, &filter.since, "--since"},
          std::tuple{&options.until, true, &filter.until, "--until"}}) {
        if (text->empty()) continue;
        *bound = ParseFilterDate(*text, endOfDay);
        if (!*bound) {
            throw UsageError(std::string(name) + ": not a date (yyyy-MM-dd) or date-time " +
                             "(yyyy-MM-ddThh:mm[:ss]): " + *text);
        }
    }
    filter.count = options.count;
    return filter;
}

// Takes an offset written as a whole decimal number of minutes, an optional sign first, and
// writes it back in the form the conversion reads (which would take "010" as octal).
std::string CheckOffsetMinutes(std::string& text) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return "not a whole number: " + text;
    }
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        magnitude > static_cast<uint64_t>(kMaxOffsetMinutes)) {
        return text + " is out of range: the offset must lie within -" +
               std::to_string(kMaxOffsetMinutes) + " to " + std::to_string(kMaxOffsetMinutes);
    }
    const int64_t minutes = negative ? -static_cast<int64_t>(magnitude) : magnitude;
    text = std::to_string(minutes);
    return {};
}

// The --format help: each format's name and what it prints.
std::string FormatHelp() {
    std::string help = "Output format:";
    for (const ReportFormat& format : kReportFormats) {
        help += ' ';
        help += format.name;
        help += " (";
        help += format.help;
        help += format.name == kReportFormats.back().name ? ")" : "),";
    }
    return help;
}

// A line on stderr about the file named name, whose control characters show as escapes.
void Say(std::ostream& err, const std::string& name, const std::string& what) {
    err << "vantor-report: " << EscapeControlCharacters(name) << ": " << what << '\n';
}

// A usage error: one line, and where the options are told.
int UsageFailure(const std::string& what, std::ostream& err) {
    err << "vantor-report: " << what << "\nTry vantor-report --help for the options.\n";
    return kUsage;
}

}  // namespace

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams) {
    ReportOptions options;
    CLI::App app{
        "Shows when this computer was switched on and off, from its system log, a saved log "
        "(.evt, .evtx, wtmp or wtmpdb) or the systemd journal.",
        "vantor-report"};
    std::vector<std::string> formatNames;
    for (const ReportFormat& format : kReportFormats) formatNames.emplace_back(format.name);
    app.add_option("-f,--format", options.format, FormatHelp())
        ->transform(CLI::IsMember(formatNames, CLI::ignore_case));
    app.add_option("--offset", options.offset,
                   "Minutes to add to UTC for local time, the same for every record "
                   "(default: this computer's zone rules at each record's date)")
        ->transform(CLI::Validator(CheckOffsetMinutes,
                                   "whole number in [-" + std::to_string(kMaxOffsetMinutes) + ", " +
                                       std::to_string(kMaxOffsetMinutes) + "]"));
    app.add_option("-o,--output", options.output, "Write the report to this file")
        ->type_name("FILE");
    app.add_option("--since", options.since,
                   "Only the sessions that started at or after this local date or date-time "
                   "(yyyy-MM-dd or yyyy-MM-ddThh:mm[:ss])")
        ->type_name("DATE");
    app.add_option("--until", options.until,
                   "Only the sessions that started at or before it (a date: until its end)")
        ->type_name("DATE");
    app.add_option("-n", options.count, "Only the newest N of them")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bom", options.byteOrderMark,
                 "With --format csv: a UTF-8 byte-order mark first, so that Excel reads it as "
                 "UTF-8");
    app.add_option("FILE", options.file,
                   "A saved log (.evt, .evtx, wtmp or wtmpdb), or - for standard input; without "
                   "it, standard input when that is a pipe, else this computer's own log");
    app.add_flag("--journal", options.journal, "Read this computer's systemd journal (Linux)");
    app.add_option(
        "--journal-dir", options.journalDir,
        "Read the systemd journal files of a folder, such as a copied /var/log/journal (Linux)");
    app.set_version_flag("-V,--version", "vantor-report " VANTOR_VERSION,
                         "Print the version and exit");
    app.footer(kExitStatuses);
    // CLI11 would read "/name" as an option on Windows; the same syntax everywhere keeps a
    // path that starts with a slash a path.
    app.allow_windows_style_options(false);
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            out << app.help();
            FlushChecked(out);
            return kDone;
        } catch (const CLI::CallForVersion& e) {
            out << e.what() << '\n';
            FlushChecked(out);
            return kDone;
        } catch (const CLI::ParseError& e) {
            return UsageFailure(e.what(), err);
        }
        const ReportFormat& format = *FindReportFormat(options.format);
        SessionFilter filter;
        try {
            filter = FilterOf(options);
            // An empty name is a mistake, not a wish for this computer's log.
            if (app.count("FILE") > 0 && options.file.empty()) {
                throw UsageError("FILE is empty: name a log, or give none for this computer's");
            }
            // Checked here, not by CLI11's excludes, whose help lists them in no fixed order.
            if (int{options.journal} + int{!options.journalDir.empty()} +
                    int{!options.file.empty()} >
                1) {
                throw UsageError("FILE, --journal and --journal-dir exclude each other");
            }
            if (options.byteOrderMark && format.kind != ReportKind::Csv) {
                throw UsageError("--bom is for --format csv");
            }
        } catch (const UsageError& e) {
            return UsageFailure(e.what(), err);
        }

        // Before the source, which must be closed before its file can go on Windows.
        InputSpool spool;
        std::unique_ptr<EventSource> source;
        std::string path = options.file;
        std::string name = options.file;
        const bool fromInput = options.file == kStandardInput ||
                               (options.file.empty() && streams.inIsPipe && streams.in);
        LogOrigin origin = LogOrigin::Saved;
        if (options.journal || !options.journalDir.empty()) {
            source = MakeJournalLog(options.journalDir);
            if (!source) {
                err << "vantor-report: the systemd journal is read on Linux only\n";
                return kCannotOpen;
            }
            path = options.journalDir;
            name = path.empty() ? "systemd journal" : path;
            if (path.empty()) origin = LogOrigin::Live;
        } else if (fromInput) {
            name = "standard input";
            path = kStandardInput;
            std::string problem = "no standard input to read";
            if (streams.in == nullptr || !spool.Fill(*streams.in, problem)) {
                Say(err, name, problem);
                return kCannotOpen;
            }
            ReadProblem refused;
            if (!(source = OpenLogFile(spool.path(), refused))) {
                Say(err, name, ProblemText(refused, ProblemLanguage::English));
                return kCannotOpen;
            }
        } else if (options.file.empty()) {
            source = MakeLocalSystemLog();
            origin = LogOrigin::Live;
            path = LocalSystemLogPath();
            name = path.empty() ? "System log" : path;
            // This computer may keep more than one kind of log: say which one is read.
            err << "vantor-report: reading " << EscapeControlCharacters(name) << " ("
                << source->Kind() << ")\n";
        } else {
            ReadProblem refused;
            source = OpenLogFile(options.file, refused);
            if (!source) {
                Say(err, options.file, ProblemText(refused, ProblemLanguage::English));
                return kCannotOpen;
            }
        }

        std::optional<ProgressLine> progress;
        if (StandardErrorIsTerminal()) source->SetProgress(progress.emplace(err).Hook());

        // A given offset shifts every record alike; without one, each record is read by this
        // computer's zone rules at its own instant, and the report names the offset in force now.
        const int32_t offset = options.offset ? *options.offset : ComputeLocalOffset();
        const LocalTimeRule localTime =
            options.offset ? LocalTimeRule::Fixed(*options.offset) : LocalTimeRule::ThisComputer();
        const VantorTexts& texts = DefaultVantorTexts();
        const char separator = RegionalTimeSeparator();
        // Each format is written while the log is read, so that memory stays flat whatever
        // its size.
        std::ofstream outputFile;
        if (!options.output.empty()) {
            errno = 0;
            outputFile.open(NativePath(options.output), std::ios::binary | std::ios::trunc);
            if (!outputFile.is_open()) {
                Say(err, options.output, "cannot write: " + LastWriteFailure().reason);
                return kCannotOpen;
            }
        }
        std::ostream& target = options.output.empty() ? out : outputFile;
        const bool terminal = options.output.empty() && streams.outIsTerminal;
        const CsvOptions csv{terminal ? CsvTarget::Terminal : CsvTarget::File,
                             options.byteOrderMark};
        const ReportInput input{*source, localTime, offset, texts, separator,
                                origin,  path,      csv,    filter};
        const ScanOutcome scan = format.write(input, target);
        progress.reset();
        if (!scan.opened) {
            Say(err, name, ProblemsText(scan.problem, ProblemLanguage::English));
            return kCannotOpen;
        }
        if (!scan.complete) {
            Say(err, name,
                "reading stopped: " + ProblemsText(scan.problem, ProblemLanguage::English));
            return kDamaged;
        }
        if (!scan.remark.empty()) {
            Say(err, name, ProblemsText(scan.remark, ProblemLanguage::English));
        }
        return kDone;
    } catch (const ReportWriteError& e) {
        if (!e.brokenPipe()) err << "vantor-report: " << e.what() << '\n';
        return kCannotOpen;
    }
}
