/*
 * Writes a report to a file through the chosen format's writer and turns each failure it handles,
 * whether returned or thrown, into a false result with problems filled in.
 */
#include "report/report_export.h"

#include <cerrno>
#include <fstream>
#include <new>

#include "report/report_output.h"
#include "shared/native_path.h"

bool ExportReport(ReportInput input, ReportKind kind, const std::string& path,
                  ReadProblems& problems) {
    // Input is a copy, so the caller's CSV options stay as they were.
    input.csv = {CsvTarget::File, kind == ReportKind::Csv};
    // Cleared so that a failed open cannot report an error left by an earlier call.
    errno = 0;
    std::ofstream file(NativePath(path), std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        problems = {SystemErrorProblem(ProblemCode::CannotWrite, errno, path)};
        return false;
    }
    try {
        const ScanOutcome scan = ReportFormatOf(kind).write(input, file);
        // An incomplete scan alone is not tested here, so a partly read log still returns true.
        if (!scan.opened || scan.outOfMemory) {
            problems = scan.problem;
            return false;
        }
    } catch (const ReportWriteError&) {
        problems = {SystemErrorProblem(ProblemCode::CannotWrite, errno, path)};
        return false;
    } catch (const std::bad_alloc&) {
        problems = {ReadProblem{ProblemCode::OutOfMemory, {}, {}, {}}};
        return false;
    }
    return true;
}
