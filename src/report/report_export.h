#pragma once

#include <string>

#include "history/logs/read_problem.h"
#include "report/report_formats.h"

/// Writes one Refresh of input into the file at path as the report of that kind prints it,
/// except that a CSV starts with a UTF-8 byte-order mark, for a spreadsheet. A log read only in
/// part is written as far as it was read. path: as NativePath takes it. False, with problems
/// set, when the log cannot be opened (the source's), memory ran out while it was read or
/// written (OutOfMemory), or the file cannot be written (CannotWrite).
bool ExportReport(ReportInput input, ReportKind kind, const std::string& path,
                  ReadProblems& problems);
