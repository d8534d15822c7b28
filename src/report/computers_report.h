#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "history/logs/computer_logs.h"
#include "history/time/local_time_rule.h"
#include "report/command_line.h"
#include "report/csv_report.h"
#include "report/scan_status.h"
#include "report/session_filter.h"

/// How the logs of a run are read and reported, as its command line asks.
struct ReportSettings {
    const ReportFormat* format = &kReportFormats.front();
    bool summary = false;   ///< --summary: a summary a computer instead of the sessions
    bool byUser = false;    ///< --by-user: each account's signed-in time instead
    int32_t offsetMinutes;  ///< the offset the JSON names
    LocalTimeRule localTime;
    SessionFilter filter;
    CsvOptions csv;
    unsigned threads = 0;  ///< -j
};

/// The settings of line, for a report written to a terminal where targetIsTerminal.
ReportSettings ReportSettingsOf(const CommandLine& line, bool targetIsTerminal);

/// The logs of several computers, each read as one (MakeComputerLog) and reported in turn, in
/// the order given, whatever the threads: the table as one table led by a column 计算机, CSV and
/// JSON Lines line after line under one header, JSON as the elements of one object, HTML as a
/// section each of one page; with settings.summary, the summaries in the format. The computers
/// are read settings.threads at a time, each on a thread of its own, and each one's report waits
/// for its turn in a temporary file beyond a few thousand lines, its messages with it. Returns
/// the gravest exit status of any; throws ReportWriteError when target refuses a write.
int WriteComputers(const ReportSettings& settings, const std::vector<ComputerLogs>& computers,
                   std::ostream& target, const Messages& tell);
