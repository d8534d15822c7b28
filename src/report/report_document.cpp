/*
 * Converts the end of a Refresh into the UTF-8 values a report prints after its sessions, and
 * writes the part of them that says whether reading finished. MakeReportDocument fills the problem
 * text only for an incomplete read, and AppendReadEndJson relies on the same flag.
 */
#include "report/report_document.h"

#include "refresh/session_columns.h"
#include "report/json_text.h"
#include "report/session_stream.h"
#include "shared/text_encoding.h"

ReportDocument MakeReportDocument(const RefreshEnd& end) {
    ReportDocument doc;
    // A log that never opened counts as incomplete, whatever its complete flag says.
    doc.complete = end.scan.opened && end.scan.complete;
    if (!doc.complete) doc.problem = ProblemsText(end.scan.problem, ProblemLanguage::English);
    doc.userColumnVisible = end.userColumnVisible;

    const SummaryFigures& s = end.summary;
    doc.records = s.records;
    doc.days = s.days;
    doc.totalHours = s.totalHours;
    doc.averageHours = s.averageHours;
    doc.totalSeconds = end.totalSeconds;
    doc.offSeconds = s.offSeconds;
    doc.awakeShare = s.awakeShare;
    for (std::size_t i = 0; i < doc.panes.size(); ++i) doc.panes[i] = Cp936ToUtf8(s.captions[i]);
    return doc;
}

void AppendReadEndJson(std::string& text, const ReportDocument& doc) {
    AppendJsonKey(text, kCompleteKey);
    AppendJsonBool(text, doc.complete);
    AppendJsonKey(text, kProblemKey);
    if (doc.complete) {
        AppendJsonNull(text);
    } else {
        AppendJsonString(text, doc.problem);
    }
}
