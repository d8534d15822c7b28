#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct RefreshEnd;

/// What a report prints of one Refresh once the log has been read (the sessions and the chart
/// are written while it is read): whether it was read whole, the user column and the figures;
/// every text in UTF-8.
struct ReportDocument {
    bool complete = true;
    bool userColumnVisible = true;
    int32_t records = 0, days = 0;
    int64_t totalHours = 0, averageHours = 0;
    int64_t totalSeconds = 0;
    std::string problem;  ///< why reading stopped, when not complete
    std::array<std::string, 4> panes;
    int64_t offSeconds = 0;
    std::optional<double> awakeShare;  ///< 0 to 1; nothing for a span of no length
};

/// Decodes the end of a Refresh for printing: the captions from code page 936.
ReportDocument MakeReportDocument(const RefreshEnd& end);

/// Appends the JSON keys complete and problem of doc to text, each after a comma: whether the
/// log was read whole, and why not (null when it was).
void AppendReadEndJson(std::string& text, const ReportDocument& doc);
