/*
 * Checks the path in steps, its type, its size, then the open itself, and stops at the first that
 * fails. Failures with a system error go through CannotOpen.
 */
#include "history/logs/log_file_stream.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "shared/native_path.h"

namespace {

ReadProblem CannotOpen(const std::error_code& error, const std::string& path) {
    // A system code with a generic equivalent is given as that errno, as Windows' access denied,
    // 5, becomes EACCES, 13; others keep their own number.
    const std::error_condition condition = error.default_error_condition();
    const bool known = condition.category() == std::generic_category();
    return SystemErrorProblem(ProblemCode::CannotOpen, known ? condition.value() : error.value(),
                              path);
}

}  // namespace

bool OpenLogFileStream(const std::string& path, std::ifstream& file, uint64_t& size,
                       ReadProblem& problem) {
    const std::filesystem::path native = NativePath(path);
    std::error_code error;
    // Told before opening: a pipe would block the open until a writer comes.
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    // A directory passes this test, so it is never told as NotRegularFile.
    if (!error && status.type() != std::filesystem::file_type::regular &&
        status.type() != std::filesystem::file_type::directory) {
        problem = {ProblemCode::NotRegularFile, {}, {}, path};
        return false;
    }
    // Skipped after a failed status, so that error keeps the first cause.
    if (!error) size = std::filesystem::file_size(native, error);
    if (error) {
        problem = CannotOpen(error, path);
        return false;
    }
    // Cleared so that a stale value is not taken for the cause of this open's failure.
    errno = 0;
    file.open(native, std::ios::binary);
    if (!file.is_open()) {
        problem =
            CannotOpen(std::error_code(errno != 0 ? errno : EIO, std::generic_category()), path);
        return false;
    }
    return true;
}
