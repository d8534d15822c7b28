#include "report/report_export.h"

#include <cerrno>
#include <fstream>

#include "report/report_output.h"
#include "report/standard_streams.h"

bool ExportReport(ReportInput input, ReportKind kind, const std::string& path,
                  std::string& problem) {
    input.csv = {CsvTarget::File, kind == ReportKind::Csv};
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        problem = path + ": cannot write: " + LastWriteFailure().reason;
        return false;
    }
    try {
        const ScanOutcome scan = ReportFormatOf(kind).write(input, file);
        if (!scan.opened) {
            problem = scan.problem;
            return false;
        }
    } catch (const ReportWriteError& e) {
        problem = path + ": " + e.what();
        return false;
    }
    return true;
}
