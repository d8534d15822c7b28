/*
 * Looks on disk at each call for the folder of real logs.
 */
#include "support/test_paths.h"

#include <filesystem>

std::string RealLogsDir() {
    if (std::filesystem::is_directory(VANTOR_REAL_LOGS_DIR)) return VANTOR_REAL_LOGS_DIR;
    return {};
}
