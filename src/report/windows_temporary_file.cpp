#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "report/temporary_file.h"

namespace {

/// A new empty file's name in the user's temporary folder; false, errno set, when none can be
/// made.
bool NewTemporaryName(wchar_t (&name)[MAX_PATH + 1]) {
    wchar_t dir[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, dir);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(dir, L"vtr", 0, name) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

}  // namespace

std::FILE* OpenTemporaryFile() {
    wchar_t name[MAX_PATH + 1];
    if (!NewTemporaryName(name)) return nullptr;
    // "D": the C runtime deletes the file when it is closed.
    std::FILE* file = _wfopen(name, L"w+bD");
    if (file == nullptr) DeleteFileW(name);
    return file;
}

std::FILE* OpenNamedTemporaryFile(std::string& path) {
    wchar_t name[MAX_PATH + 1];
    if (!NewTemporaryName(name)) return nullptr;
    std::FILE* file = _wfopen(name, L"w+b");
    if (file == nullptr) {
        DeleteFileW(name);
        return nullptr;
    }
    // UTF-8, as the program keeps its paths: a user's folder may have any name.
    const std::u8string utf8 = std::filesystem::path(name).u8string();
    path.assign(utf8.begin(), utf8.end());
    return file;
}

bool SeekTemporaryFile(std::FILE* file, uint64_t offset) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    return _fseeki64(file, static_cast<int64_t>(offset), SEEK_SET) == 0;
}
