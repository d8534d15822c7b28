#pragma once

#include <cstdint>
#include <fstream>
#include <string>

/// Opens path for binary reading into file and gives its size. False when it is missing,
/// unreadable or not a regular file, with problem set to "cannot open: " and the reason.
bool OpenLogFileStream(const std::string& path, std::ifstream& file, uint64_t& size,
                       std::string& problem);
