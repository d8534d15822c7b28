#include "report/report_document.h"

#include "shared/text_encoding.h"

ReportDocument MakeReportDocument(const RefreshResult& refresh, const TSessionList& history,
                                  std::string sourceKind, std::string sourcePath,
                                  int32_t offsetMinutes) {
    ReportDocument doc;
    doc.sourceKind = std::move(sourceKind);
    doc.sourcePath = std::move(sourcePath);
    doc.offsetMinutes = offsetMinutes;
    doc.complete = refresh.scan.opened && refresh.scan.complete;

    const auto& rows = refresh.list.rows;
    doc.sessions.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SessionRow& row = rows[i];
        doc.sessions.push_back({row.marker, row.boot, row.shutdown, Cp936ToUtf8(row.runTime),
                                LocalToUtf8(row.user), Cp936ToUtf8(row.status),
                                history[i].RunSeconds});
    }
    doc.userColumnVisible = refresh.userColumn.width > 0;
    for (const ChartPoint& p : refresh.chart) doc.chart.push_back({p.label, p.hours});

    const SummaryFigures& s = refresh.summary;
    doc.records = s.records;
    doc.days = s.days;
    doc.totalHours = s.totalHours;
    doc.averageHours = s.averageHours;
    for (std::size_t i = 0; i < doc.panes.size(); ++i) doc.panes[i] = Cp936ToUtf8(s.captions[i]);
    return doc;
}
