#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "history/logs/read_problem.h"

/// Opens path for binary reading into file and gives its size. False when it is missing or
/// unreadable (problem CannotOpen with the system error) or not a regular file
/// (NotRegularFile, told before it is opened, so that a pipe never blocks); problem's file is
/// path. path: see NativePath.
bool OpenLogFileStream(const std::string& path, std::ifstream& file, uint64_t& size,
                       ReadProblem& problem);
