/*
 * Passes the text to std::filesystem::path as it is, converting nothing.
 */
#include "shared/native_path.h"

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }
