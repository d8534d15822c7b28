/*
 * Turns the paths a user names into one readable log per computer. GatherLogs expands folders into
 * files, GroupByComputer sorts those files under the computer ComputerOfLog finds for each, and
 * MakeComputerLog opens one group's files as a single source. Files are opened afresh at each of
 * these steps, so one that passed earlier can still fail in the last, which reports it through
 * problem.
 */
#include "history/logs/computer_logs.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "history/logs/log_file.h"
#include "history/logs/merged_source.h"
#include "shared/native_path.h"
#include "shared/parallel_for.h"

namespace fs = std::filesystem;

namespace {

/// path as the program keeps paths: UTF-8 on Windows, the file system's bytes elsewhere.
std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// True when the file at path is a log by its content. An empty file would read as an empty
/// wtmp: under a folder it is no log.
bool IsLogFile(const fs::path& path) {
    std::error_code ec;
    // file_size gives the largest value, not 0, when it fails, so ec has to be tested after it.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return false;
    ReadProblem problem;
    return OpenLogFile(PathText(path), problem) != nullptr;
}

/// The regular files under folder, at any depth, by their paths; what cannot be listed is left
/// out.
std::vector<fs::path> FilesUnder(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // increment sets ec anew, so a file whose type cannot be read is passed over, while a failed
    // step ends the walk with the files found so far.
    for (fs::recursive_directory_iterator
             it(NativePath(folder), fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

GatheredLogs GatherLogs(const std::vector<std::string>& paths) {
    GatheredLogs gathered;
    std::set<std::string> seen;
    const auto keep = [&](std::string file) {
        if (seen.insert(file).second) gathered.files.push_back(std::move(file));
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        // A path that does not exist is no directory either, so it is kept as a file and its
        // failure shows when it is opened.
        if (!fs::is_directory(NativePath(path), ec)) {
            keep(path);
            continue;
        }
        for (const fs::path& file : FilesUnder(path)) {
            if (IsLogFile(file)) {
                keep(PathText(file));
            } else {
                ++gathered.skipped;
            }
        }
    }
    return gathered;
}

std::string ComputerOfLog(const std::string& file, bool alone, const std::string& thisComputer) {
    ReadProblem problem;
    if (std::unique_ptr<EventSource> log = OpenLogFile(file, problem)) {
        std::string computer = log->NewestComputer();
        if (!computer.empty()) return computer;
    }
    if (alone) return thisComputer;
    std::error_code ec;
    // absolute gives a bare file name its folder: wtmp named from within /logs/web1 yields web1. A
    // file right under the root has no folder name and falls back to thisComputer.
    const std::string folder =
        PathText(fs::absolute(NativePath(file), ec).parent_path().filename());
    return folder.empty() ? thisComputer : folder;
}

std::vector<ComputerLogs> GroupByComputer(const std::vector<std::string>& files,
                                          const std::string& thisComputer, unsigned threads) {
    std::vector<std::string> names(files.size());
    // Each call writes only the slot of its own file, so the threads need no lock and the grouping
    // below does not depend on which finishes first.
    ForEachInParallel(files.size(), threads, [&](std::size_t i) {
        names[i] = ComputerOfLog(files[i], files.size() == 1, thisComputer);
    });
    std::map<std::string, std::vector<std::string>> byComputer;
    for (std::size_t i = 0; i < files.size(); ++i) byComputer[names[i]].push_back(files[i]);
    std::vector<ComputerLogs> computers;
    for (auto& [computer, logs] : byComputer) {
        std::sort(logs.begin(), logs.end());
        computers.push_back({computer, std::move(logs)});
    }
    return computers;
}

std::unique_ptr<EventSource> MakeComputerLog(const ComputerLogs& logs, ReadProblem& problem,
                                             unsigned threads, std::vector<std::string>* read) {
    std::vector<MergedSource::Log> sources;
    for (const std::string& file : logs.files) {
        ReadProblem why;
        if (std::unique_ptr<EventSource> log = OpenLogFile(file, why)) {
            sources.push_back({file, std::move(log)});
        } else if (problem.file.empty()) {
            // Only the first failure is kept, and a filled problem.file marks it as taken. That is
            // why a reason without a file name gets one here, and why the caller must pass problem
            // in empty.
            problem = std::move(why);
            if (problem.file.empty()) problem.file = file;
        }
    }
    if (sources.empty()) return nullptr;
    if (read != nullptr) {
        read->clear();
        for (const MergedSource::Log& log : sources) read->push_back(log.file);
    }
    // With two files of which one cannot be opened, sources holds 1 but logs.files 2, so the
    // remaining log still goes through MergedSource.
    if (sources.size() == 1 && logs.files.size() == 1) return std::move(sources.front().source);
    return std::make_unique<MergedSource>(std::move(sources), threads);
}
