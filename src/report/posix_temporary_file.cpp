/*
 * Makes temporary files under TMPDIR, or /tmp when that is unset or empty, and seeks in them.
 */
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "report/temporary_file.h"

std::FILE* OpenNamedTemporaryFile(std::string& path) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    name += "/vantor-report-XXXXXX";
    // mkstemp replaces the X's in place, so name then holds the real file name.
    const int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w+b");
    if (file == nullptr) {
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    path = std::move(name);
    return file;
}

std::FILE* OpenTemporaryFile() {
    std::string name;
    std::FILE* file = OpenNamedTemporaryFile(name);
    // An unlinked file stays usable while open and vanishes once closed.
    if (file != nullptr) unlink(name.c_str());
    return file;
}

bool SeekTemporaryFile(std::FILE* file, uint64_t offset) {
    // Checked first, since the cast could turn a too large offset negative.
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
