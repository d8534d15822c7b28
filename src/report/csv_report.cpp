#include "report/csv_report.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "mainwindow/logic/session_rows.h"
#include "report/report_document.h"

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
    char digits[20];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

/// Completes, decodes and writes sessions one after another. Lines gather in a buffer that
/// goes out in large pieces: one stream insertion per field costs more than the field itself.
class CsvWriter {
  public:
    CsvWriter(const VantorTexts& texts, char timeSeparator, std::ostream& out)
        : texts_(texts), timeSeparator_(timeSeparator), out_(out) {
        buffer_.reserve(kFlushSize + 1024);
    }

    void Write(TVantorData& record) {
        if (!headerWritten_) WriteHeader();
        // The row and the session are used again and again, and so is their strings' room.
        CompleteSession(record, written_ == 0, texts_, timeSeparator_, row_);
        decode_(row_, record.RunSeconds, session_);
        AppendNumber(buffer_, session_.marker);
        for (const std::string* field : {&session_.boot, &session_.shutdown, &session_.runTime,
                                         &session_.user, &session_.status}) {
            buffer_ += ',';
            AppendCsvField(buffer_, *field);
        }
        buffer_ += ',';
        AppendNumber(buffer_, session_.runSeconds);
        buffer_ += "\r\n";
        ++written_;
        if (buffer_.size() >= kFlushSize) Flush();
    }

    void Finish() {
        if (!headerWritten_) WriteHeader();
        Flush();
    }

  private:
    static constexpr std::size_t kFlushSize = 64 * 1024;

    void WriteHeader() {
        buffer_ += "marker,boot,shutdown,run_time,user,status,run_seconds\r\n";
        headerWritten_ = true;
    }
    void Flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

    const VantorTexts& texts_;
    char timeSeparator_;
    std::ostream& out_;
    std::string buffer_;
    bool headerWritten_ = false;
    std::size_t written_ = 0;
    SessionRow row_;
    SessionDecoder decode_;
    ReportDocument::Session session_;
};

}  // namespace

ScanOutcome WriteCsvReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                           char timeSeparator, std::ostream& out) {
    CsvWriter csv(texts, timeSeparator, out);
    TSessionList history;
    history.retireOnAppend([&csv](TVantorData& record) { csv.Write(record); });
    const ScanOutcome outcome = ScanEventLog(source, localTime, history);
    if (!outcome.opened) return outcome;
    // The oldest session is left; like the list, it is dropped when it has neither time.
    if (!history.empty() && !HoldsNoTime(history.last())) csv.Write(history.last());
    csv.Finish();
    return outcome;
}
