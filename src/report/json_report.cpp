/*
 * Writes one JSON report of a log, its sessions while the log is read and everything that needs
 * the whole log after them. The scan hands each session to a SessionRelay, which passes it to
 * JsonWriter::Write; that appends it to the open sessions array and feeds the chart spool and the
 * tallies by day and by user. When the scan and the relay are done, Finish closes the array and
 * adds the chart, the days, how the reading ended and the summary. A log that does not open leaves
 * no JSON at all.
 */
#include "report/json_report.h"

#include <optional>
#include <string_view>

#include "history/time/date_time.h"
#include "refresh/day_points.h"
#include "refresh/session_columns.h"
#include "refresh/summary_figures.h"
#include "refresh/user_time.h"
#include "report/chart_spool.h"
#include "report/json_text.h"
#include "report/report_document.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_instants.h"
#include "report/session_json.h"
#include "report/session_relay.h"
#include "report/session_stream.h"
#include "report/user_time_json.h"

namespace {

// Keeps one JSON object open across calls: the first Write, or Finish when there was none, writes
// the head, and Finish closes what is still open. Sessions must come newest first.
class JsonWriter {
  public:
    JsonWriter(std::string sourceKind, std::string sourcePath, int32_t offsetMinutes,
               LocalTimeRule localTime, const VantorTexts& texts, const JsonComputer* computer,
               std::ostream& out)
        : sourceKind_(std::move(sourceKind)),
          sourcePath_(std::move(sourcePath)),
          computer_(computer),
          offsetMinutes_(offsetMinutes),
          texts_(texts),
          out_(out),
          days_(localTime),
          users_(localTime) {}

    void Write(const TVantorData& record, const SessionRow& row) {
        std::string& text = out_.Pending();
        // The head waits for the first session, so that a log that fails to open has written
        // nothing. Later sessions need a comma before them instead.
        if (sessions_ == 0) {
            WriteHead();
        } else {
            text += ',';
        }
        text += '{';
        AppendSessionJson(text, record, row, decode_, texts_);
        text += '}';
        ++sessions_;
        chart_.Add(record);
        // Needs the start of the session written before, so newerStart_ moves on only afterwards.
        days_.Add(record, newerStart_);
        users_.Add(record);
        newerStart_ = SpanDate(record);
        // Keeps the pending text bounded however many sessions the log has.
        out_.FlushWhenFull();
    }

    void Finish(const RefreshEnd& end) {
        // With no sessions the head is still missing, and the bracket below needs its open array:
        // the result is an empty sessions list.
        if (sessions_ == 0) WriteHead();
        std::string& text = out_.Pending();
        text += ']';
        AppendJsonKey(text, kChartKey);
        text += '[';
        bool first = true;
        // Sessions were added newest first, while the chart's points are written oldest first,
        // which is why they are spooled and not written along with the sessions.
        chart_.ForEachOldestFirst([&](const ChartPoint& point) {
            if (!first) text += ',';
            first = false;
            text += '{';
            AppendJsonKey(text, "label", true);
            AppendJsonString(text, point.label);
            AppendJsonKey(text, "hours");
            AppendJsonNumber(text, point.hours);
            text += '}';
            out_.FlushWhenFull();
        });
        text += ']';
        AppendJsonKey(text, kDaysKey);
        text += '[';
        first = true;
        // Taken once and used twice: for the users of each day here and for the totals by user at
        // the end of the summary.
        const UserTimes users = users_.Result();
        for (const DayPoint& day : days_.Days()) {
            if (!first) text += ',';
            first = false;
            text += '{';
            AppendJsonKey(text, "date", true);
            AppendJsonString(text, PeriodLabel(day.day, ChartPeriod::Day));
            AppendJsonKey(text, "seconds");
            AppendJsonNumber(text, day.seconds);
            AppendJsonKey(text, "hours");
            // Seconds stay exact beside the hours derived from them: 5400 seconds give 1.5 hours.
            AppendJsonNumber(text, static_cast<double>(day.seconds) / 3600.0);
            AppendJsonKey(text, "unknown");
            AppendJsonBool(text, day.unknown);
            AppendJsonKey(text, kDayUsersKey);
            AppendDayUsersJson(text, users, day.day);
            text += '}';
            out_.FlushWhenFull();
        }
        const ReportDocument doc = MakeReportDocument(end);
        text += ']';
        AppendReadEndJson(text, doc);
        AppendJsonKey(text, kUserColumnVisibleKey);
        AppendJsonBool(text, doc.userColumnVisible);
        AppendJsonKey(text, kSummaryKey);
        text += '{';
        AppendJsonKey(text, "records", true);
        AppendJsonNumber(text, int64_t{doc.records});
        AppendJsonKey(text, "days");
        AppendJsonNumber(text, int64_t{doc.days});
        AppendJsonKey(text, "total_hours");
        AppendJsonNumber(text, doc.totalHours);
        AppendJsonKey(text, "total_seconds");
        AppendJsonNumber(text, doc.totalSeconds);
        AppendJsonKey(text, "average_hours");
        AppendJsonNumber(text, doc.averageHours);
        AppendJsonKey(text, "panes");
        for (std::size_t i = 0; i < doc.panes.size(); ++i) {
            // The first pane opens the array and the others bring a comma, so there must be at
            // least one pane for the closing bracket to match.
            text += i == 0 ? '[' : ',';
            AppendJsonString(text, doc.panes[i]);
        }
        text += ']';
        AppendJsonKey(text, kSummaryOffSecondsKey);
        AppendJsonNumber(text, doc.offSeconds);
        AppendJsonKey(text, kAwakeShareKey);
        if (doc.awakeShare) {
            AppendJsonNumber(text, *doc.awakeShare);
        } else {
            // The key is written even without a share, so readers find null rather than a missing
            // key.
            AppendJsonNull(text);
        }
        AppendJsonKey(text, kUserTimeKey);
        AppendUserTimeJson(text, users);
        // Closes the summary, which holds the totals by user as its last key, and then the report
        // itself.
        text += "}}";
        // Only a report without a computer ends its own line; one with a computer stops at its
        // closing brace.
        if (computer_ == nullptr) text += '\n';
        out_.Flush();
    }

  private:
    // Writes everything up to the opening bracket of the sessions array and leaves that open for
    // Write and Finish. It must run exactly once, which the checks of sessions_ ensure.
    void WriteHead() {
        std::string& text = out_.Pending();
        text += '{';
        AppendJsonKey(text, kFormatVersionKey, true);
        AppendJsonNumber(text, int64_t{kJsonFormatVersion});
        // The computer's name and its list of sources appear only when a computer was given.
        if (computer_ != nullptr) {
            AppendJsonKey(text, "computer");
            AppendJsonString(text, computer_->name);
            AppendJsonKey(text, "sources");
            text += '[';
            for (std::size_t i = 0; i < computer_->sources.size(); ++i) {
                if (i > 0) text += ',';
                AppendJsonString(text, computer_->sources[i]);
            }
            text += ']';
        }
        AppendJsonKey(text, kSourceKey);
        text += '{';
        AppendJsonKey(text, "kind", true);
        AppendJsonString(text, sourceKind_);
        AppendJsonKey(text, "path");
        AppendJsonString(text, sourcePath_);
        text += '}';
        AppendJsonKey(text, kOffsetMinutesKey);
        AppendJsonNumber(text, int64_t{offsetMinutes_});
        AppendJsonKey(text, kSessionsKey);
        text += '[';
    }

    std::string sourceKind_, sourcePath_;
    // Null for a report without a computer. It is not owned, so it must stay valid until Finish
    // returns.
    const JsonComputer* computer_;
    int32_t offsetMinutes_;
    const VantorTexts& texts_;
    ReportOutput out_;
    RowDecoder decode_;
    // Zero also means that the head has not been written yet.
    std::size_t sessions_ = 0;
    ChartSpool chart_;
    DayTally days_;
    UserTally users_;
    TDateTime newerStart_ = 0;  ///< SpanDate of the session written before
};

}  // namespace

ScanOutcome WriteJsonReport(EventSource& source, LocalTimeRule localTime, int32_t offsetMinutes,
                            const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                            const std::string& sourcePath, const SessionFilter& filter,
                            std::ostream& out, const JsonComputer* computer) {
    // Declared before the relay, whose callback refers to it, so that the relay is destroyed
    // first.
    JsonWriter json(source.Kind(), sourcePath, offsetMinutes, localTime, texts, computer, out);
    // A session's JSON costs about as much as the scan that found it: the two go side by side.
    SessionRelay relay(
        [&json](const TVantorData& record, const SessionRow& row) { json.Write(record, row); });
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&relay](const TVantorData& record, const SessionRow& row) { relay.Add(record, row); },
        filter);
    // The relay must have passed on its last session before json.Finish closes the array and reads
    // the tallies.
    relay.Finish();
    if (end.scan.opened) json.Finish(end);
    return end.scan;
}
