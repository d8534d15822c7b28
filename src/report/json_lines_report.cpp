#include "report/json_lines_report.h"

#include "report/json_text.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_json.h"
#include "report/session_stream.h"

ScanOutcome WriteJsonLinesReport(EventSource& source, LocalTimeRule localTime,
                                 const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                                 const std::string& computer, const std::string& sourcePath,
                                 const SessionFilter& filter, std::ostream& out) {
    ReportOutput output(out);
    RowDecoder decode;
    // The two keys every line starts with, written once.
    std::string lead = "{";
    AppendJsonKey(lead, "computer", true);
    AppendJsonString(lead, computer);
    AppendJsonKey(lead, "source");
    AppendJsonString(lead, sourcePath);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&](const TVantorData& record, const SessionRow& row) {
            std::string& text = output.Pending();
            text += lead;
            AppendSessionJson(text, record, row, decode, texts, false);
            text += "}\n";
            output.FlushWhenFull();
        },
        filter);
    output.Flush();
    return end.scan;
}
