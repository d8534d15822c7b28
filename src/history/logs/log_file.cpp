#include "history/logs/log_file.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "history/logs/evt_file_source.h"
#include "history/logs/evtx_file_source.h"
#include "history/logs/log_file_stream.h"
#include "history/logs/login_database.h"
#include "history/logs/wtmp_source.h"

namespace {

constexpr std::size_t kHeadSize = 64;

}  // namespace

std::unique_ptr<EventSource> OpenLogFile(const std::string& path, std::string& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        problem = "is a directory, not a log file";
        return nullptr;
    }
    std::ifstream file;
    uint64_t size = 0;
    if (!OpenLogFileStream(path, file, size, problem)) return nullptr;
    std::vector<uint8_t> head(kHeadSize);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));

    if (head.empty()) {
        problem = "is empty, not a log";
        return nullptr;
    }
    if (EvtxFileSource::Recognises(head)) {
        return std::make_unique<EvtxFileSource>(path, std::move(file), size);
    }
    if (EvtFileSource::Recognises(head)) return std::make_unique<EvtFileSource>(path);
    if (WtmpSource::Recognises(head, size)) return std::make_unique<WtmpSource>(path);
    if (auto database = OpenLoginDatabase(path, head, problem)) return database;
    if (!problem.empty()) return nullptr;
    problem = "is not a recognised log (neither a saved Windows event log nor wtmp login records)";
    return nullptr;
}
