#include "report/report_document.h"

#include "report/session_stream.h"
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
    into.user = UserNameToUtf8(row.user);
    into.status = status->second;
    into.runSeconds = runSeconds;
}

ReportDocument MakeReportDocument(const RefreshEnd& end) {
    ReportDocument doc;
    doc.complete = end.scan.opened && end.scan.complete;
    doc.userColumnVisible = end.userColumnVisible;

    const SummaryFigures& s = end.summary;
    doc.records = s.records;
    doc.days = s.days;
    doc.totalHours = s.totalHours;
    doc.averageHours = s.averageHours;
    for (std::size_t i = 0; i < doc.panes.size(); ++i) doc.panes[i] = Cp936ToUtf8(s.captions[i]);
    return doc;
}
