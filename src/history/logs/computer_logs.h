#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// The logs that files and folders named by the user hold.
struct GatheredLogs {
    /// Every file named, as given, and every file under a folder named that is a log by its
    /// content; each once, in the order named, a folder's files by their paths.
    std::vector<std::string> files;
    std::size_t skipped = 0;  ///< the files under the folders that are no logs
};

/// The logs of paths: a file stands for itself (whether it can be read is told when it is
/// read), a folder for every log under it, at any depth.
GatheredLogs GatherLogs(const std::vector<std::string>& paths);

/// The logs of one computer.
struct ComputerLogs {
    std::string computer;
    std::vector<std::string> files;  ///< by their paths
};

/// The computer a log file belongs to: the one its newest record names (a Windows log, a journal),
/// else the folder it lies in (a fleet's login logs are collected as HOST/wtmp), else thisComputer.
/// A login log read alone is always thisComputer's.
std::string ComputerOfLog(const std::string& file, bool alone, const std::string& thisComputer);

/// files by the computer each belongs to (ComputerOfLog), the computers sorted by name; threads
/// logs are looked at at once (0: as many as the cores), with the same answer for any number.
std::vector<ComputerLogs> GroupByComputer(const std::vector<std::string>& files,
                                          const std::string& thisComputer, unsigned threads = 1);

/// One computer's logs read as one (a MergedSource, opened on threads threads), not yet opened;
/// a single log as it is.
/// problem names the first file that cannot be read or is no log, the others read all the
/// same; nothing when none of them can be.
/// read, where given, gets the files the log reads, in the order of LogEvent::log.
std::unique_ptr<EventSource> MakeComputerLog(const ComputerLogs& logs, ReadProblem& problem,
                                             unsigned threads = 1,
                                             std::vector<std::string>* read = nullptr);
