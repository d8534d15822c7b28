#include "report/computers_report.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "history/time/local_clock.h"
#include "refresh/session_columns.h"
#include "report/computer_summary.h"
#include "report/json_text.h"
#include "report/report_output.h"
#include "report/spill_stream.h"
#include "report/table_report.h"
#include "shared/parallel_for.h"

namespace {

// What a computer's report keeps in memory before the rest waits in a file.
constexpr std::size_t kWaitingBytes = 1024 * 1024;

// One computer's report, written before its turn comes.
struct ComputerRun {
    SpillStream out{kWaitingBytes};
    std::ostringstream err;
    TablePart table;
    ComputerSummary summary;
    bool opened = false;
    int status = kExitDone;
};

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

// Reads one computer's logs into run: its report, or its summary, and what it tells.
void ReadComputer(const ReportSettings& settings, const ComputerLogs& computer,
                  const std::string& program, ComputerRun& run) {
    const Messages tell{run.err, program};
    ReadProblem problem;
    std::vector<std::string> read;
    const std::unique_ptr<EventSource> source =
        MakeComputerLog(computer, problem, settings.threads, &read);
    if (!problem.file.empty()) {
        SayByFile(tell, computer.computer, {}, {problem});
        run.status = kExitCannotOpen;
    }
    if (!source) return;
    const VantorTexts& texts = DefaultVantorTexts();
    const char separator = RegionalTimeSeparator();
    const LogOrigin origin = LogOrigin::Saved;
    ScanOutcome scan;
    if (settings.summary) {
        run.summary.computer = computer.computer;
        scan = ReadComputerSummary(*source, settings.localTime, texts, separator, origin,
                                   settings.filter, run.summary);
    } else {
        switch (settings.format->kind) {
            case ReportKind::Table:
                scan = run.table.Read(*source, settings.localTime, texts, separator, origin,
                                      settings.filter, computer.computer);
                break;
            case ReportKind::Html:
                scan = WriteHtmlSection(*source, settings.localTime, texts, separator, origin,
                                        computer.computer, settings.filter, run.out);
                break;
            case ReportKind::Json: {
                const JsonComputer named{computer.computer, computer.files};
                std::string sources;
                for (const std::string& file : computer.files)
                    sources += sources.empty() ? file : ";" + file;
                scan =
                    WriteJsonReport(*source, settings.localTime, settings.offsetMinutes, texts,
                                    separator, origin, sources, settings.filter, run.out, &named);
                break;
            }
            case ReportKind::Csv: {
                CsvOptions csv = settings.csv;
                csv.computer = &computer.computer;
                csv.header = false;
                scan = WriteCsvReport(*source, settings.localTime, texts, separator, origin, csv,
                                      settings.filter, run.out);
                break;
            }
            case ReportKind::JsonLines:
                scan = WriteJsonLinesReport(*source, settings.localTime, texts, separator, origin,
                                            {computer.computer, read}, settings.filter, run.out);
                break;
        }
    }
    run.opened = scan.opened;
    // Exit 3 means damage alone: a log that outgrew memory is one that could not be read.
    if (!scan.opened || scan.outOfMemory) {
        SayByFile(tell, computer.computer, {}, scan.problem);
        run.status = std::max(run.status, kExitCannotOpen);
    } else if (!scan.complete) {
        SayByFile(tell, computer.computer, "reading stopped: ", scan.problem);
        run.status = std::max(run.status, kExitDamaged);
    } else {
        SayByFile(tell, computer.computer, {}, scan.remark);
    }
}

// What comes before the first computer's report that opened, and after the last: the JSON's
// object, the CSV's header, the page.
void WriteStart(const ReportSettings& settings, std::ostream& target) {
    ReportOutput out(target);
    switch (settings.format->kind) {
        case ReportKind::Json:
            out.Pending() += '{';
            AppendJsonKey(out.Pending(), kFormatVersionKey, true);
            AppendJsonNumber(out.Pending(), int64_t{kJsonFormatVersion});
            AppendJsonKey(out.Pending(), "computers");
            out.Pending() += '[';
            break;
        case ReportKind::Csv: {
            CsvOptions csv = settings.csv;
            const std::string named;
            csv.computer = &named;
            AppendCsvHeader(out.Pending(), csv);
            break;
        }
        case ReportKind::Html:
            WriteHtmlPageStart("computers", target);
            break;
        default:
            break;
    }
    out.Flush();
}

}  // namespace

ReportSettings ReportSettingsOf(const CommandLine& line, bool targetIsTerminal) {
    // A given offset shifts every record alike; without one, each record is read by this
    // computer's zone rules at its own instant, and the report names the offset in force now.
    const std::optional<int32_t> given = line.output.offsetMinutes;
    return {line.output.format,
            line.output.summary,
            line.output.byUser,
            given ? *given : ComputeLocalOffset(),
            given ? LocalTimeRule::Fixed(*given) : LocalTimeRule::ThisComputer(),
            line.filter,
            {targetIsTerminal ? CsvTarget::Terminal : CsvTarget::File, line.output.byteOrderMark},
            line.log.threads};
}

int WriteComputers(const ReportSettings& settings, const std::vector<ComputerLogs>& computers,
                   std::ostream& target, const Messages& tell) {
    const ReportKind kind = settings.format->kind;
    // The JSON's object stands however many open; the other formats' heads wait for one that
    // does, as one log's report does.
    if (kind == ReportKind::Json && !settings.summary) WriteStart(settings, target);
    TablePart table;
    std::vector<ComputerSummary> summaries;
    int status = kExitDone;
    bool anyOpened = false;
    const std::size_t batch = ThreadsToUse(settings.threads);
    for (std::size_t start = 0; start < computers.size(); start += batch) {
        const std::size_t count = std::min(batch, computers.size() - start);
        std::vector<std::unique_ptr<ComputerRun>> runs;
        for (std::size_t i = 0; i < count; ++i) runs.push_back(std::make_unique<ComputerRun>());
        ForEachInParallel(count, settings.threads, [&](std::size_t i) {
            ReadComputer(settings, computers[start + i], tell.program, *runs[i]);
        });
        for (const std::unique_ptr<ComputerRun>& run : runs) {
            tell.err << run->err.str();
            status = std::max(status, run->status);
            if (!run->opened) continue;
            if (settings.summary) {
                summaries.push_back(std::move(run->summary));
                continue;
            }
            if (kind == ReportKind::Table) {
                table.Absorb(run->table);
                continue;
            }
            if (anyOpened && kind == ReportKind::Json) {
                ReportOutput comma(target);
                comma.Pending() += ',';
                comma.Flush();
            } else if (!anyOpened && kind != ReportKind::Json) {
                WriteStart(settings, target);
            }
            anyOpened = true;
            run->out.CopyTo(target);
        }
    }
    if (settings.summary) {
        settings.format->writeSummary(summaries, settings.csv, target);
    } else if (kind == ReportKind::Table) {
        WriteTable(table, target);
    } else if (kind == ReportKind::Json) {
        ReportOutput out(target);
        out.Pending() += "]}\n";
        out.Flush();
    } else if (kind == ReportKind::Html && anyOpened) {
        WriteHtmlPageEnd(target);
    }
    return status;
}
