#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/logs/computer_logs.h"
#include "history/time/local_time_rule.h"

/// One computer of several logs, with the figures its chooser shows of it.
struct ChosenComputer {
    ComputerLogs logs;
    int32_t sessions = 0;
    int64_t totalHours = 0;  ///< as the status bar's 总计
};

/// The computers of several logs and folders, sorted by name.
struct SeveralLogs {
    std::vector<ChosenComputer> computers;
    std::size_t logs = 0;     ///< the logs among them (GatherLogs)
    std::size_t skipped = 0;  ///< the files under the folders that are no logs
};

/// The logs paths hold, by computer (GatherLogs, GroupByComputer), each computer's read once
/// for its figures, on as many threads as the cores; its stamps read by localTime.
SeveralLogs ReadSeveralLogs(const std::vector<std::string>& paths, LocalTimeRule localTime);
