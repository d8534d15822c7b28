#include "history/logs/log_file_stream.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

bool OpenLogFileStream(const std::string& path, std::ifstream& file, uint64_t& size,
                       std::string& problem) {
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    if (error) {
        problem = "cannot open: " + error.message();
        return false;
    }
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file.is_open()) {
        problem = "cannot open: " + (errno != 0 ? std::generic_category().message(errno)
                                                : std::string("unknown reason"));
        return false;
    }
    return true;
}
