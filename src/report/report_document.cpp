#include "report/report_document.h"

#include "shared/text_encoding.h"

void SessionDecoder::operator()(const SessionRow& row, int64_t runSeconds,
                                ReportDocument::Session& into) {
    auto status = statuses_.find(row.status);
    if (status == statuses_.end()) {
        status = statuses_.emplace(row.status, Cp936ToUtf8(row.status)).first;
    }
    into.marker = row.marker;
    into.boot = row.boot;
    into.shutdown = row.shutdown;
    into.runTime = Cp936ToUtf8(row.runTime);
    into.user = LocalToUtf8(row.user);
    into.status = status->second;
    into.runSeconds = runSeconds;
}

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
    SessionDecoder decode;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        decode(rows[i], history[i].RunSeconds, doc.sessions.emplace_back());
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
