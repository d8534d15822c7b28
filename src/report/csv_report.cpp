#include "report/csv_report.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "refresh/session_columns.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_stream.h"

namespace {

// Appends text to line, in quotes when it holds a comma, a quote or a line break (RFC 4180).
void AppendCsvField(std::string& line, const std::string& text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        line += text;
        return;
    }
    line += '"';
    for (char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

void AppendNumber(std::string& line, int64_t value) {
    char digits[21];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

/// The header once the log is open (before the first session, or at the end when there is
/// none), then a line per session.
class CsvWriter {
  public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}

    void Write(const TVantorData& record, const SessionRow& row) {
        if (!headerWritten_) WriteHeader();
        std::string& line = out_.Pending();
        for (std::size_t c = 0; c < kSessionColumns.size(); ++c) {
            if (kSessionColumns[c].text == ColumnText::Marker) {
                AppendNumber(line, static_cast<int>(row.marker));
            } else {
                AppendCsvField(line, decode_(row, c));
            }
            line += ',';
        }
        AppendNumber(line, record.RunSeconds);
        line += "\r\n";
        out_.FlushWhenFull();
    }

    void Finish() {
        if (!headerWritten_) WriteHeader();
        out_.Flush();
    }

  private:
    void WriteHeader() {
        std::string& line = out_.Pending();
        for (const SessionColumn& column : kSessionColumns) {
            line += column.key;
            line += ',';
        }
        line += kRunSecondsKey;
        line += "\r\n";
        headerWritten_ = true;
    }

    ReportOutput out_;
    RowDecoder decode_;
    bool headerWritten_ = false;
};

}  // namespace

ScanOutcome WriteCsvReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                           char timeSeparator, std::ostream& out) {
    CsvWriter csv(out);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator,
        [&csv](const TVantorData& record, const SessionRow& row) { csv.Write(record, row); });
    if (end.scan.opened) csv.Finish();
    return end.scan;
}
