#include "report/report_main.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/local_system_log.h"
#include "history/logs/log_file.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "report/progress_line.h"
#include "report/report_formats.h"
#include "report/report_output.h"
#include "shared/UPub_Version.h"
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
    "error; 3 reading stopped at a damaged record (the sessions read before it are printed).";

struct ReportOptions {
    std::string format{kReportFormats.front().name};
    std::optional<int32_t> offset;
    std::string file;
    bool byteOrderMark = false;
};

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

}  // namespace

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams) {
    ReportOptions options;
    CLI::App app{
        "Shows when this computer was switched on and off, from its system log or a "
        "saved log (.evt, .evtx or wtmp).",
        "vantor-report"};
    std::vector<std::string> formatNames;
    for (const ReportFormat& format : kReportFormats) formatNames.emplace_back(format.name);
    app.add_option("--format", options.format, FormatHelp())->check(CLI::IsMember(formatNames));
    app.add_option("--offset", options.offset,
                   "Minutes to add to UTC for local time, the same for every record "
                   "(default: this computer's zone rules at each record's date)")
        ->transform(CLI::Validator(CheckOffsetMinutes,
                                   "whole number in [-" + std::to_string(kMaxOffsetMinutes) + ", " +
                                       std::to_string(kMaxOffsetMinutes) + "]"));
    app.add_flag("--bom", options.byteOrderMark,
                 "CSV: a UTF-8 byte-order mark first, so that Excel reads the file as UTF-8");
    app.add_option("FILE", options.file,
                   "A saved log (.evt, .evtx or wtmp); without it, this computer's own log");
    app.set_version_flag("--version", "vantor-report " VANTOR_VERSION,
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
            err << "vantor-report: " << e.what() << '\n' << app.help();
            return kUsage;
        }

        std::unique_ptr<EventSource> source;
        std::string path = options.file;
        std::string name = options.file;
        if (options.file.empty()) {
            source = MakeLocalSystemLog();
            path = LocalSystemLogPath();
            name = path.empty() ? "System log" : path;
        } else {
            std::string problem;
            source = OpenLogFile(options.file, problem);
            if (!source) {
                err << "vantor-report: " << options.file << ": " << problem << '\n';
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
        const CsvOptions csv{streams.outIsTerminal ? CsvTarget::Terminal : CsvTarget::File,
                             options.byteOrderMark};
        const ReportInput input{*source, localTime, offset, texts, separator, path, csv};
        const ScanOutcome scan = FindReportFormat(options.format)->write(input, out);
        progress.reset();
        if (!scan.opened) {
            err << "vantor-report: " << name << ": " << scan.problem << '\n';
            return kCannotOpen;
        }
        if (!scan.complete) {
            err << "vantor-report: " << name << ": reading stopped: " << scan.problem << '\n';
            return kDamaged;
        }
        return kDone;
    } catch (const ReportWriteError& e) {
        if (!e.brokenPipe()) err << "vantor-report: " << e.what() << '\n';
        return kCannotOpen;
    }
}
