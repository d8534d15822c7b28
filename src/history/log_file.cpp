/*
 * Picks the reader for a log file by its leading bytes, not by its name. Directories and empty
 * files are turned away first, then the .evtx signature, and only then are the .evt and wtmp tests
 * tried, in that order. The stream opened here serves the inspection alone, as the chosen reader
 * is built from the path.
 */
#include "history/log_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "history/evt_file_source.h"
#include "history/log_file_stream.h"
#include "history/wtmp_source.h"

namespace {

constexpr std::size_t kHeadSize = 64;
constexpr char kEvtxSignature[] = "ElfFile";  // with its NUL, the first 8 bytes of an .evtx

}  // namespace

std::unique_ptr<EventSource> OpenLogFile(const std::string& path, std::string& problem) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as no directory
    // and goes on to OpenLogFileStream.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "is a directory, not a log file";
        return nullptr;
    }
    std::ifstream file;
    uint64_t size = 0;
    if (!OpenLogFileStream(path, file, size, problem)) return nullptr;
    std::vector<uint8_t> head(kHeadSize);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than 64 bytes must not be judged with the vector's zero padding as content.
    head.resize(static_cast<std::size_t>(file.gcount()));

    if (head.empty()) {
        problem = "is empty, not a log";
        return nullptr;
    }
    if (head.size() >= sizeof kEvtxSignature &&
        std::memcmp(head.data(), kEvtxSignature, sizeof kEvtxSignature) == 0) {
        problem =
            "is a Windows XML event log (.evtx), which this program does not read; "
            "only saved .evt logs and wtmp login records are supported";
        return nullptr;
    }
    if (EvtFileSource::Recognises(head)) return std::make_unique<EvtFileSource>(path);
    if (WtmpSource::Recognises(head, size)) return std::make_unique<WtmpSource>(path);
    problem = "is not a recognised log (neither a saved Windows event log nor wtmp login records)";
    return nullptr;
}
