#include "report/report_main.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "history/local_clock.h"
#include "history/local_system_log.h"
#include "history/local_time_rule.h"
#include "history/log_file.h"
#include "mainwindow/logic/refresh_pipeline.h"
#include "report/csv_report.h"
#include "report/report_document.h"
#include "report/report_writers.h"

namespace {

constexpr int kDone = 0;
constexpr int kCannotOpen = 1;
constexpr int kUsage = 2;
constexpr int kDamaged = 3;

struct ReportOptions {
    std::string format = "table";
    std::optional<int32_t> offset;
    std::string file;
};

}  // namespace

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ReportOptions options;
    CLI::App app{
        "Shows when this computer was switched on and off, from its system log or a "
        "saved log (.evt or wtmp).",
        "vantor-report"};
    app.add_option("--format", options.format, "Output format")
        ->check(CLI::IsMember({"table", "csv", "json"}));
    app.add_option("--offset", options.offset,
                   "Minutes to add to UTC for local time, the same for every record "
                   "(default: this computer's zone rules at each record's date)")
        ->check(CLI::Range(-1440 * 2, 1440 * 2));
    app.add_option("FILE", options.file, "A saved log; without it, this computer's own log");
    // CLI11 would read "/name" as an option on Windows; the same syntax everywhere keeps a
    // path that starts with a slash a path.
    app.allow_windows_style_options(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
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
        std::string error;
        source = OpenLogFile(options.file, error);
        if (!source) {
            err << "vantor-report: " << options.file << ": " << error << '\n';
            return kCannotOpen;
        }
    }

    // A given offset shifts every record alike; without one, each record is read by this
    // computer's zone rules at its own instant, and the report names the offset in force now.
    const int32_t offset = options.offset ? *options.offset : ComputeLocalOffset();
    const LocalTimeRule localTime =
        options.offset ? LocalTimeRule::Fixed(*options.offset) : LocalTimeRule::ThisComputer();
    ScanOutcome scan;
    if (options.format == "csv") {
        // Written while the log is read, so that memory stays flat whatever its size.
        scan =
            WriteCsvReport(*source, localTime, DefaultVantorTexts(), RegionalTimeSeparator(), out);
    } else {
        const RefreshResult refresh =
            RunRefresh(*source, localTime, SessionHistory, DefaultVantorTexts(),
                       RegionalTimeSeparator(), UserColumnState{});
        scan = refresh.scan;
        if (scan.opened) {
            const ReportDocument doc =
                MakeReportDocument(refresh, SessionHistory, source->Kind(), path, offset);
            if (options.format == "json") {
                WriteJsonReport(doc, out);
            } else {
                WriteTableReport(doc, out);
            }
        }
    }
    if (!scan.opened) {
        err << "vantor-report: " << name << ": " << scan.problem << '\n';
        return kCannotOpen;
    }
    if (!scan.complete) {
        err << "vantor-report: " << name << ": reading stopped: " << scan.problem << '\n';
        return kDamaged;
    }
    return kDone;
}
