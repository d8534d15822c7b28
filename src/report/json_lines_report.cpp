/*
 * Writes each session as one JSON object on a line of its own while the log is being read. The
 * keys naming the computer and the source file are prepared beforehand, and each session's
 * callback joins the matching one to its own keys.
 */
#include "report/json_lines_report.h"

#include <string>
#include <vector>

#include "refresh/session_columns.h"
#include "report/json_text.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_json.h"
#include "report/session_stream.h"

ScanOutcome WriteJsonLinesReport(EventSource& source, LocalTimeRule localTime,
                                 const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                                 const JsonComputer& computer, const SessionFilter& filter,
                                 std::ostream& out) {
    ReportOutput output(out);
    RowDecoder decode;
    // The two keys a line starts with, for each of the computer's files, written once.
    std::vector<std::string> leads;
    const std::vector<std::string> none = {std::string()};
    // Without sources one empty name stands in, so leads[0] always exists for the fallback below.
    for (const std::string& file : computer.sources.empty() ? none : computer.sources) {
        std::string& lead = leads.emplace_back("{");
        AppendJsonKey(lead, kComputerKey, true);
        AppendJsonString(lead, computer.name);
        AppendJsonKey(lead, kSourceKey);
        AppendJsonString(lead, file);
    }
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&](const TVantorData& record, const SessionRow& row) {
            std::string& text = output.Pending();
            // An index past the list falls back to the first source: with two sources, 1 picks the
            // second and 5 the first.
            text += leads[record.SourceLog < leads.size() ? record.SourceLog : 0];
            AppendSessionJson(text, record, row, decode, texts, false);
            text += "}\n";
            output.FlushWhenFull();
        },
        filter);
    output.Flush();
    return end.scan;
}
