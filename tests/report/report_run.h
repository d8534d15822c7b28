#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "report/report_formats.h"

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

/// The --format argument that picks the format of that kind.
inline std::string FormatName(ReportKind kind) { return std::string(ReportFormatOf(kind).name); }
