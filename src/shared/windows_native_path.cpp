/*
 * Turns a UTF-8 path into UTF-16 in two calls, the first to measure and the second to convert.
 */
#include <windows.h>

#include "shared/native_path.h"

std::filesystem::path NativePath(const std::string& path) {
    // MultiByteToWideChar reports a length of 0 as an error, so an empty path is answered before
    // it.
    if (path.empty()) return {};
    const int size = static_cast<int>(path.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), size, text.data(), wide);
    return std::filesystem::path(text);
}
