#pragma once

#include <ostream>

#include "report/report_document.h"

/// One UTF-8 JSON object, keys in a fixed order, and a newline.
void WriteJsonReport(const ReportDocument& doc, std::ostream& out);

/// Aligned columns for a terminal (the user column only while the window would show it), then
/// the four captions on one line.
void WriteTableReport(const ReportDocument& doc, std::ostream& out);
