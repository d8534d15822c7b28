#pragma once

#include <ostream>
#include <string>
#include <vector>

/// What one run of vantor-report's main gave.
struct ReportRun {
    int status = -1;
    std::string out, err;  ///< standard output and standard error
};

/// Runs vantor-report's main in this process with args after the program name, its standard
/// output and error captured.
ReportRun Report(const std::vector<std::string>& args);

/// The same with standard output written to out instead; the run's out stays empty.
ReportRun Report(const std::vector<std::string>& args, std::ostream& out);
