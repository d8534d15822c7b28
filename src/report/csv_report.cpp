#include "report/csv_report.h"

#include <string>

#include "refresh/session_columns.h"
#include "report/csv_field.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_end_fields.h"
#include "report/session_stream.h"

void AppendCsvHeader(std::string& line, const CsvOptions& options) {
    if (options.byteOrderMark) line += "\xEF\xBB\xBF";
    if (options.computer != nullptr) {
        line += kComputerKey;
        line += ',';
    }
    for (const SessionColumn& column : kSessionColumns) {
        line += column.key;
        line += ',';
    }
    line += kRunSecondsKey;
    AppendEndFieldNames(line);
    line += ',';
    line += kOffSecondsKey;
    line += "\r\n";
}

namespace {

/// The header once the log is open (before the first session, or at the end when there is
/// none), then a line per session.
class CsvWriter {
  public:
    CsvWriter(const CsvOptions& options, std::ostream& out) : options_(options), out_(out) {}

    void Write(const TVantorData& record, const SessionRow& row) {
        if (!headerWritten_) WriteHeader();
        std::string& line = out_.Pending();
        if (options_.computer != nullptr) {
            AppendCsvField(line, *options_.computer, options_.target);
            line += ',';
        }
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            if (kSessionColumns[c].text == ColumnText::Marker) {
                AppendCsvNumber(line, static_cast<int>(row.marker));
            } else {
                AppendCsvField(line, decode_(row, c), options_.target);
            }
            line += ',';
        }
        // Empty where the clock was set back: the session has no run time, not one of 0 seconds.
        if (!row.clockSetBack) AppendCsvNumber(line, record.RunSeconds);
        AppendEndFields(line, record, options_.target);
        line += ',';
        if (row.offSeconds) AppendCsvNumber(line, *row.offSeconds);
        line += "\r\n";
        out_.FlushWhenFull();
    }

    void Finish() {
        if (!headerWritten_) WriteHeader();
        out_.Flush();
    }

  private:
    void WriteHeader() {
        headerWritten_ = true;
        if (options_.header) AppendCsvHeader(out_.Pending(), options_);
    }

    CsvOptions options_;
    ReportOutput out_;
    RowDecoder decode_;
    bool headerWritten_ = false;
};

}  // namespace

ScanOutcome WriteCsvReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                           char timeSeparator, LogOrigin origin, const CsvOptions& options,
                           const SessionFilter& filter, std::ostream& out) {
    CsvWriter csv(options, out);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&csv](const TVantorData& record, const SessionRow& row) { csv.Write(record, row); },
        filter);
    // A scan that opened but stopped early is finished too, which sends out the lines still
    // pending.
    if (end.scan.opened) csv.Finish();
    return end.scan;
}
