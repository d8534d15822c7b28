#pragma once

#include <cstdint>
#include <fstream>
#include <string>

/// Opens path for binary reading into file and gives its size. False when it is missing,
/// unreadable (problem "cannot open: " and the reason) or not a regular file (a pipe or a
/// device, told before it is opened, so that a pipe never blocks). path: see NativePath.
bool OpenLogFileStream(const std::string& path, std::ifstream& file, uint64_t& size,
                       std::string& problem);
