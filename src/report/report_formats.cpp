/*
 * Finds a format by exact, case-sensitive name; the pointer refers to the static table.
 */
#include "report/report_formats.h"

const ReportFormat* FindReportFormat(std::string_view name) {
    for (const ReportFormat& format : kReportFormats) {
        if (format.name == name) return &format;
    }
    return nullptr;
}
