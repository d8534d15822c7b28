#pragma once

#include <string>

/// The folder of real saved logs beside the project, or empty when it is not there.
std::string RealLogsDir();
