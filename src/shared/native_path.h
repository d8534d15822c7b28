#pragma once

#include <filesystem>
#include <string>

/// The file a path names, for the wide calls of Windows: the program keeps paths as UTF-8 on
/// Windows (its arguments and the window's dialog give them so) and as the bytes the file
/// system has elsewhere.
std::filesystem::path NativePath(const std::string& path);
