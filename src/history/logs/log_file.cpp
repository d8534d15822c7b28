#include "history/logs/log_file.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "history/logs/evt/evt_file_source.h"
#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/log_file_stream.h"
#include "history/logs/login/login_database.h"
#include "history/logs/login/wtmp_source.h"
#include "shared/native_path.h"

namespace {

// Enough for the first wtmp record, and the headers of the other kinds.
constexpr std::size_t kHeadSize = WtmpSource::kRecordSize;

}  // namespace

std::unique_ptr<EventSource> OpenLogFile(const std::string& path, ReadProblem& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(NativePath(path), ec)) {
        problem = {ProblemCode::IsDirectory, {}, {}, path};
        return nullptr;
    }
    std::ifstream file;
    uint64_t size = 0;
    if (!OpenLogFileStream(path, file, size, problem)) return nullptr;
    std::vector<uint8_t> head(kHeadSize);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));

    // An empty login log, as a container has: it reads as the empty wtmp of the default log.
    if (head.empty()) return std::make_unique<WtmpSource>(path);
    if (EvtxFileSource::Recognises(head)) {
        return std::make_unique<EvtxFileSource>(path, std::move(file), size);
    }
    if (EvtFileSource::Recognises(head)) return std::make_unique<EvtFileSource>(path);
    if (WtmpSource::Recognises(head, size)) return std::make_unique<WtmpSource>(path);
    return OpenLoginDatabase(path, head, problem);
}
