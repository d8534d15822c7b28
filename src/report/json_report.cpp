#include "report/json_report.h"

#include <nlohmann/json.hpp>

#include "refresh/session_columns.h"
#include "report/chart_spool.h"
#include "report/report_document.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_end_fields.h"
#include "report/session_stream.h"

namespace {

using Json = nlohmann::ordered_json;

// Texts are valid UTF-8 already; a path given by the user may not be.
void AppendJson(std::string& text, const Json& value) {
    text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

class JsonWriter {
  public:
    JsonWriter(std::string sourceKind, std::string sourcePath, int32_t offsetMinutes,
               std::ostream& out)
        : sourceKind_(std::move(sourceKind)),
          sourcePath_(std::move(sourcePath)),
          offsetMinutes_(offsetMinutes),
          out_(out) {}

    void Write(const TVantorData& record, const SessionRow& row) {
        std::string& text = out_.Pending();
        if (sessions_ == 0) {
            WriteHead();
        } else {
            text += ',';
        }
        Json session = Json::object();
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            const std::string key(kSessionColumns[c].key);
            if (kSessionColumns[c].text == ColumnText::Marker) {
                session[key] = static_cast<int>(row.marker);
            } else {
                session[key] = decode_(row, c);
            }
        }
        session[std::string(kRunSecondsKey)] = record.RunSeconds;
        AddEndFields(session, record);
        AppendJson(text, session);
        ++sessions_;
        chart_.Add(record);
        out_.FlushWhenFull();
    }

    void Finish(const RefreshEnd& end) {
        if (sessions_ == 0) WriteHead();
        std::string& text = out_.Pending();
        text += "],\"chart\":[";
        bool first = true;
        chart_.ForEachOldestFirst([&](const ChartPoint& point) {
            if (!first) text += ',';
            first = false;
            AppendJson(text, {{"label", point.label}, {"hours", point.hours}});
            out_.FlushWhenFull();
        });
        const ReportDocument doc = MakeReportDocument(end);
        text += "],\"complete\":";
        AppendJson(text, doc.complete);
        text += ",\"user_column_visible\":";
        AppendJson(text, doc.userColumnVisible);
        text += ",\"summary\":";
        AppendJson(text, {{"records", doc.records},
                          {"days", doc.days},
                          {"total_hours", doc.totalHours},
                          {"average_hours", doc.averageHours},
                          {"panes", doc.panes}});
        text += "}\n";
        out_.Flush();
    }

  private:
    void WriteHead() {
        std::string& text = out_.Pending();
        text += "{\"source\":";
        AppendJson(text, {{"kind", sourceKind_}, {"path", sourcePath_}});
        text += ",\"offset_minutes\":";
        AppendJson(text, offsetMinutes_);
        text += ",\"sessions\":[";
    }

    std::string sourceKind_, sourcePath_;
    int32_t offsetMinutes_;
    ReportOutput out_;
    RowDecoder decode_;
    std::size_t sessions_ = 0;
    ChartSpool chart_;
};

}  // namespace

ScanOutcome WriteJsonReport(EventSource& source, LocalTimeRule localTime, int32_t offsetMinutes,
                            const VantorTexts& texts, char timeSeparator,
                            const std::string& sourcePath, std::ostream& out) {
    JsonWriter json(source.Kind(), sourcePath, offsetMinutes, out);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator,
        [&json](const TVantorData& record, const SessionRow& row) { json.Write(record, row); });
    if (end.scan.opened) json.Finish(end);
    return end.scan;
}
