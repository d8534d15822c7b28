#include "report/report_export.h"

#include <cerrno>
#include <fstream>

#include "history/logs/reason_texts.h"
#include "report/report_output.h"
#include "shared/native_path.h"

bool ExportReport(ReportInput input, ReportKind kind, const std::string& path,
                  std::string& problem) {
    input.csv = {CsvTarget::File, kind == ReportKind::Csv};
    errno = 0;
    std::ofstream file(NativePath(path), std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        problem = "cannot write: " + ErrnoSentence(errno);
        return false;
    }
    try {
        const ScanOutcome scan = ReportFormatOf(kind).write(input, file);
        if (!scan.opened) {
            problem = scan.problem;
            return false;
        }
    } catch (const ReportWriteError&) {
        // The fixed sentence of the error rather than the locale's text, so that the window can
        // say it in Chinese.
        problem = "cannot write: " + ErrnoSentence(errno);
        return false;
    }
    return true;
}
