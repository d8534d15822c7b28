#include "report/table_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "refresh/session_columns.h"
#include "report/report_document.h"
#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_stream.h"
#include "report/spill_buffer.h"
#include "report/terminal_text.h"
#include "shared/text_encoding.h"

namespace {

// The columns of the window's list, in its order.
constexpr std::size_t kColumns = kSessionColumns.size();

// The cells of a row and their display widths.
struct Cells {
    std::array<std::string_view, kColumns> texts;
    std::array<std::size_t, kColumns> widths{};
};

// A waiting row is its cells, each ended by a tab, then their widths, each ended by a space,
// then a newline: escaped text holds neither a tab nor a newline.
constexpr char kCellEnd = '\t';
constexpr char kWidthEnd = ' ';
constexpr char kRowEnd = '\n';

class TableWriter {
  public:
    // About 2,500 rows; beyond them they go to a file.
    explicit TableWriter(std::ostream& out) : rows_(256 * 1024), out_(out) {}

    void Write(const SessionRow& row) {
        row_.clear();
        std::array<std::size_t, kColumns> widths;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::size_t start = row_.size();
            if (kSessionColumns[c].text == ColumnText::Marker) {
                // "!" for a session that ended abnormally or lacks its boot.
                if (row.marker == SessionMarker::Abnormal) row_ += '!';
            } else {
                AppendEscapedControlCharacters(row_, decode_(row, c));
            }
            widths[c] = DisplayWidth(std::string_view(row_).substr(start));
            widths_[c] = std::max(widths_[c], widths[c]);
            row_ += kCellEnd;
        }
        // Kept with the row, so that the end need not measure its cells again.
        for (const std::size_t width : widths) {
            char digits[20];
            row_.append(digits, std::to_chars(digits, digits + sizeof digits, width).ptr);
            row_ += kWidthEnd;
        }
        row_ += kRowEnd;
        rows_.Append(row_);
    }

    void Finish(const RefreshEnd& end) {
        const ReportDocument doc = MakeReportDocument(end);
        userColumn_ = doc.userColumnVisible;
        std::array<std::string, kColumns> captions;
        Cells header;
        for (std::size_t c = 0; c < kColumns; ++c) {
            captions[c] = Cp936ToUtf8(kSessionColumns[c].caption);
            header.texts[c] = captions[c];
            header.widths[c] = DisplayWidth(header.texts[c]);
            widths_[c] = std::max(widths_[c], header.widths[c]);
        }
        WriteLine(header);
        ForEachRow([this](std::string_view row) { WriteLine(SplitCells(row)); });
        out_.Pending() +=
            doc.panes[0] + "  " + doc.panes[1] + "  " + doc.panes[2] + "  " + doc.panes[3] + '\n';
        out_.Flush();
    }

  private:
    // The cells of a waiting row and their widths.
    static Cells SplitCells(std::string_view row) {
        Cells cells;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::size_t end = row.find(kCellEnd);
            cells.texts[c] = row.substr(0, end);
            row.remove_prefix(end + 1);
        }
        for (std::size_t c = 0; c < kColumns; ++c) {
            const char* end =
                std::from_chars(row.data(), row.data() + row.size(), cells.widths[c]).ptr;
            row.remove_prefix(static_cast<std::size_t>(end - row.data()) + 1);
        }
        return cells;
    }

    void WriteLine(const Cells& cells) {
        std::string& text = out_.Pending();
        bool first = true;
        std::size_t padding = 0;
        for (std::size_t c = 0; c < kColumns; ++c) {
            if (c == session_column::User && !userColumn_) continue;
            if (!first) text.append(padding, ' ');
            first = false;
            text += cells.texts[c];
            padding = widths_[c] - cells.widths[c] + 2;
        }
        text += '\n';
        out_.FlushWhenFull();
    }

    // Calls write with each waiting row, without its row end, oldest written first.
    template <typename Write>
    void ForEachRow(Write write) {
        constexpr std::size_t kBlock = 64 * 1024;
        std::string block, carry;
        for (uint64_t at = 0; at < rows_.Size(); at += block.size()) {
            rows_.ReadAt(
                at, static_cast<std::size_t>(std::min<uint64_t>(kBlock, rows_.Size() - at)), block);
            carry += block;
            std::size_t start = 0;
            for (std::size_t end; (end = carry.find(kRowEnd, start)) != std::string::npos;
                 start = end + 1) {
                write(std::string_view(carry).substr(start, end - start));
            }
            carry.erase(0, start);
        }
    }

    SpillBuffer rows_;
    ReportOutput out_;
    RowDecoder decode_;
    std::string row_;
    std::array<std::size_t, kColumns> widths_{};
    bool userColumn_ = true;
};

}  // namespace

ScanOutcome WriteTableReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                             std::ostream& out) {
    TableWriter table(out);
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&table](const TVantorData&, const SessionRow& row) { table.Write(row); }, filter);
    if (end.scan.opened) table.Finish(end);
    return end.scan;
}
