#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "report/temporary_file.h"

std::FILE* OpenTemporaryFile() {
    wchar_t dir[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, dir);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(dir, L"vtr", 0, name) == 0) {
        errno = EACCES;
        return nullptr;
    }
    // "D": the C runtime deletes the file when it is closed.
    std::FILE* file = _wfopen(name, L"w+bD");
    if (file == nullptr) DeleteFileW(name);
    return file;
}

std::FILE* OpenNamedTemporaryFile(std::string& path) {
    char dir[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    const DWORD length = GetTempPathA(MAX_PATH + 1, dir);
    if (length == 0 || length > MAX_PATH || GetTempFileNameA(dir, "vtr", 0, name) == 0) {
        errno = EACCES;
        return nullptr;
    }
    std::FILE* file = std::fopen(name, "w+b");
    if (file == nullptr) {
        DeleteFileA(name);
        return nullptr;
    }
    path = name;
    return file;
}

bool SeekTemporaryFile(std::FILE* file, uint64_t offset) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    return _fseeki64(file, static_cast<int64_t>(offset), SEEK_SET) == 0;
}
