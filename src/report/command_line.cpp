#include "report/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "history/time/local_time_rule.h"
#include "shared/native_path.h"

namespace {

// Two days either way: wider than the offset of any time zone (UTC-12 to UTC+14), narrow enough
// to catch a number that was meant as something else.
constexpr int32_t kMinutesPerDay = 24 * 60;
constexpr int32_t kMaxOffsetMinutes = 2 * kMinutesPerDay;

// What the options are read into before they are checked.
struct RawOptions {
    std::string format{kReportFormats.front().name};
    std::string since, until;
    std::optional<std::size_t> count;
    unsigned threads = 0;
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

// Takes a count of sessions written as decimal digits alone: a sign, a point or an exponent is
// no count, and CLI11's own check would answer a negative one with the range of a double.
std::string CheckSessionCount(const std::string& text) {
    std::size_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        stop != end) {
        return "not a count of sessions: " + text;
    }
    return {};
}

// last's habit, "-f /var/log/wtmp", names a log where the format is asked for: a value that is
// no format and names a path or an existing file is told as that.
CLI::Validator FormatName() {
    std::vector<std::string> names;
    for (const ReportFormat& format : kReportFormats) names.emplace_back(format.name);
    const CLI::Validator member = CLI::IsMember(names, CLI::ignore_case);
    return CLI::Validator(
        [member](std::string& text) {
            std::string problem = member(text);
            std::error_code error;
            if (!problem.empty() && (text.find_first_of("/\\") != std::string::npos ||
                                     std::filesystem::exists(NativePath(text), error))) {
                problem = "-f chooses the format; to read a file, name it without -f";
            }
            return problem;
        },
        "");
}

// Takes a number of threads: 1 to 1024, in decimal digits.
std::string CheckThreads(const std::string& text) {
    unsigned threads = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, threads);
    if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
        stop != end || threads == 0 || threads > kMostThreads) {
        return "not a number of threads from 1 to " + std::to_string(kMostThreads) + ": " + text;
    }
    return {};
}

// The help of the options, each shown with the name of its value alone ("-n N"): CLI11 would
// add its notes of which options exclude others, which the texts tell in words.
class PlainHelp : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0 || option->get_type_name().empty()) return {};
        return " " + option->get_type_name();
    }
};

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

void AddReportOptions(CLI::App& app, RawOptions& raw, OutputArguments& output) {
    app.add_option("-f,--format", raw.format, FormatHelp())
        ->type_name("FORMAT")
        ->transform(FormatName());
    app.add_option("--offset", output.offsetMinutes,
                   "Minutes to add to UTC for local time, a whole number from -" +
                       std::to_string(kMaxOffsetMinutes) + " to " +
                       std::to_string(kMaxOffsetMinutes) +
                       ", the same for every record (default: this computer's zone rules at each "
                       "record's date)")
        ->type_name("MINUTES")
        ->transform(CLI::Validator(CheckOffsetMinutes, ""));
    app.add_option("-o,--output", output.file, "Write the report to this file")->type_name("FILE");
    app.add_option("--since", raw.since,
                   "Only the sessions that started at or after this local date or date-time "
                   "(yyyy-MM-dd or yyyy-MM-ddThh:mm[:ss], with a closing Z for UTC), today, "
                   "yesterday, now, or a time from now such as -7d, -12h or -30m")
        ->type_name("DATE");
    app.add_option("--until", raw.until,
                   "Only the sessions that started at or before it (a date: until its end)")
        ->type_name("DATE");
    app.add_option("-n", raw.count, "Only the newest N of them")
        ->type_name("N")
        ->check(CLI::Validator(CheckSessionCount, ""));
    app.add_option("-j,--jobs", raw.threads,
                   "Read the logs on N threads; without it, as many as the cores")
        ->type_name("N")
        ->check(CLI::Validator(CheckThreads, ""));
    app.add_flag("--bom", output.byteOrderMark,
                 "With --format csv: a UTF-8 byte-order mark first, so that Excel reads it as "
                 "UTF-8");
    app.add_flag("--summary", output.summary,
                 "Instead of the sessions, one line for each computer: its sessions, first and "
                 "last boot, total and average hours, unexpected ends and days");
    app.add_flag("--by-user", output.byUser,
                 "Instead of the sessions, each account's signed-in time while the computer was "
                 "awake: its total, the days used, the average per day used, and its first and "
                 "last sign-in");
}

// --journal excludes the other two, which go together: checked after parsing, since CLI11 would
// list what an option excludes in no fixed order.
void AddLogOptions(CLI::App& app, const CommandLineSyntax& syntax, LogArguments& log) {
    if (syntax.severalLogs) {
        app.add_option("FILE", log.files, syntax.fileHelp)->type_name("");
    } else {
        app.add_option_function<std::string>(
               "FILE", [&log](const std::string& file) { log.files = {file}; }, syntax.fileHelp)
            ->type_name("");
    }
    app.add_flag("--journal", log.journal, syntax.journalHelp);
    app.add_option("--journal-dir", log.journalFolder, syntax.journalFolderHelp)->type_name("DIR");
}

// The clock that dates relative to now and dates in UTC are read by: the offset of --offset
// where given, else this computer's zone rules, as the records' times are.
FilterClock ReportClock(const std::optional<int32_t>& offsetMinutes) {
    FilterClock clock;
    clock.utcNow = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    LocalTimeRule rule =
        offsetMinutes ? LocalTimeRule::Fixed(*offsetMinutes) : LocalTimeRule::ThisComputer();
    clock.offsetSecondsAt = [rule](int64_t utcSeconds) mutable {
        // The zone rules read the stamps of records, which are unsigned 32-bit seconds.
        const int64_t stamp = std::clamp<int64_t>(utcSeconds, 0, UINT32_MAX);
        return rule.OffsetSecondsAt(static_cast<uint32_t>(stamp));
    };
    return clock;
}

// The filter of --since and --until; a usage error when one is no date, or when since comes
// after until, which would keep nothing.
std::string ReadDates(const RawOptions& raw, const OutputArguments& output, SessionFilter& filter) {
    const FilterClock clock = ReportClock(output.offsetMinutes);
    for (const auto& [text, endOfDay, bound, name] :
         {std::tuple{&raw.since, false, &filter.since, "--since"},
          std::tuple{&raw.until, true, &filter.until, "--until"}}) {
        if (text->empty()) continue;
        *bound = ParseFilterDate(*text, endOfDay, clock);
        if (!*bound) {
            return std::string(name) + ": not a date (yyyy-MM-dd[Thh:mm[:ss]][Z], today, " +
                   "yesterday, now or -7d): " + *text;
        }
    }
    if (filter.since && filter.until && *filter.since > *filter.until) {
        return "--since " + raw.since + " is after --until " + raw.until;
    }
    return {};
}

// What CLI11 does not check, in the order a user is told of it.
std::string CheckParsed(const CommandLineSyntax& syntax, const RawOptions& raw, CommandLine& line) {
    if (syntax.reportOptions) {
        if (std::string problem = ReadDates(raw, line.output, line.filter); !problem.empty())
            return problem;
        line.filter.count = raw.count;
        line.log.threads = raw.threads;
        line.output.format = FindReportFormat(raw.format);
    }
    // An empty name is a mistake, not a wish for this computer's log.
    const std::vector<std::string>& files = line.log.files;
    if (std::find(files.begin(), files.end(), std::string()) != files.end()) {
        return "FILE is empty: name a log, or give none for this computer's own log";
    }
    if (files.size() > 1 && std::find(files.begin(), files.end(), "-") != files.end()) {
        return "- reads standard input, which is read alone, not beside other logs";
    }
    if (line.log.journal && (!line.log.journalFolder.empty() || !files.empty())) {
        return "--journal excludes FILE and --journal-dir";
    }
    if (line.output.summary && line.output.byUser) return "--summary excludes --by-user";
    if (line.output.byteOrderMark && line.output.format->kind != ReportKind::Csv) {
        return "--bom is for --format csv";
    }
    return {};
}

}  // namespace

CommandLine ParseCommandLine(const CommandLineSyntax& syntax, int argc, const char* const* argv) {
    CommandLine line;
    RawOptions raw;
    CLI::App app{syntax.description, syntax.program};
    if (syntax.reportOptions) AddReportOptions(app, raw, line.output);
    AddLogOptions(app, syntax, line.log);
    app.set_version_flag(syntax.versionFlags, syntax.versionText, syntax.versionHelp);
    app.footer(syntax.footer);
    app.formatter(std::make_shared<PlainHelp>());
    // CLI11 would read "/name" as an option on Windows; the same syntax everywhere keeps a
    // path that starts with a slash a path.
    app.allow_windows_style_options(false);
    line.help = app.help();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        line.ask = CommandLine::Ask::Help;
        line.text = line.help;
        return line;
    } catch (const CLI::CallForVersion& e) {
        line.ask = CommandLine::Ask::Version;
        line.text = std::string(e.what()) + '\n';
        return line;
    } catch (const CLI::ParseError& e) {
        line.ask = CommandLine::Ask::UsageError;
        line.text = e.what();
        return line;
    }
    line.text = CheckParsed(syntax, raw, line);
    if (!line.text.empty()) line.ask = CommandLine::Ask::UsageError;
    return line;
}
