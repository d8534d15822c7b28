/*
 * Prints sessions as aligned columns in two passes, since a column's width is known only after its
 * last row. TablePart::Read streams a log, puts each row into a spill buffer as escaped text with
 * its widths, and keeps just the greatest width of each column. WriteTable then reads the rows
 * back through ForEachRow and SplitCells and pads them. Between the two, Absorb can join parts, so
 * that several logs share one table and its widths.
 */
#include "report/table_report.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "report/report_output.h"
#include "report/row_decoder.h"
#include "report/session_stream.h"
#include "report/terminal_text.h"
#include "shared/text_encoding.h"

namespace {

// Cell 0 is the computer, so column n of the list is cell n + 1 throughout.
constexpr std::size_t kCells = kSessionColumns.size() + 1;
using Widths = std::array<std::size_t, kCells>;

// The cells of a row and their display widths.
struct Cells {
    // Views into a waiting row or the captions, which must outlive them.
    std::array<std::string_view, kCells> texts;
    Widths widths{};
};

// A waiting row is its cells, each ended by a tab, then their widths, each ended by a space,
// then a newline: escaped text holds neither a tab nor a newline.
constexpr char kCellEnd = '\t';
// If a row had just the three cells PC, ! and an empty one, it would be PC, tab, !, tab, tab, then
// 2, space, 1, space, 0, space and the newline.
constexpr char kWidthEnd = ' ';
constexpr char kRowEnd = '\n';

// The cells of a waiting row and their widths.
Cells SplitCells(std::string_view row) {
    // Relies on the exact form Read writes, kCells cells and then kCells widths, and does not
    // check for a missing end.
    Cells cells;
    for (std::size_t c = 0; c < kCells; ++c) {
        const std::size_t end = row.find(kCellEnd);
        cells.texts[c] = row.substr(0, end);
        row.remove_prefix(end + 1);
    }
    for (std::size_t c = 0; c < kCells; ++c) {
        // from_chars stops at the space after the digits, and the 1 added below steps over it.
        const char* end = std::from_chars(row.data(), row.data() + row.size(), cells.widths[c]).ptr;
        row.remove_prefix(static_cast<std::size_t>(end - row.data()) + 1);
    }
    return cells;
}

// Calls write with each row waiting in rows, without its row end, oldest written first.
template <typename Write>
void ForEachRow(SpillBuffer& rows, Write write) {
    constexpr std::size_t kBlock = 64 * 1024;
    std::string block, carry;
    for (uint64_t at = 0; at < rows.Size(); at += block.size()) {
        rows.ReadAt(at, static_cast<std::size_t>(std::min<uint64_t>(kBlock, rows.Size() - at)),
                    block);
        // A row can straddle two blocks. If a block ends 40 bytes into a row, those 40 stay in
        // carry and the next block completes them.
        carry += block;
        std::size_t start = 0;
        for (std::size_t end; (end = carry.find(kRowEnd, start)) != std::string::npos;
             start = end + 1) {
            // The view points into carry, so write must use or copy it before returning.
            write(std::string_view(carry).substr(start, end - start));
        }
        carry.erase(0, start);
    }
}

// Writes the lines of one table: the cells shown, each padded to its column's width.
class TableLines {
  public:
    TableLines(std::ostream& out, const Widths& widths, std::array<bool, kCells> shown)
        : out_(out), widths_(widths), shown_(shown) {}

    void Write(const Cells& cells) {
        std::string& text = out_.Pending();
        bool first = true;
        std::size_t padding = 0;
        for (std::size_t c = 0; c < kCells; ++c) {
            if (!shown_[c]) continue;
            if (!first) text.append(padding, ' ');
            first = false;
            text += cells.texts[c];
            // Held back until another shown cell follows, so a hidden column adds no space and the
            // line does not end in padding. A cell 7 wide in a column 10 wide gives 5. The column
            // must be at least as wide as the cell, or this unsigned difference would wrap.
            padding = widths_[c] - cells.widths[c] + 2;
        }
        text += '\n';
        out_.FlushWhenFull();
    }

    // The four captions of a Refresh, after the computer's cell where it is shown.
    void WritePanes(std::string_view computer, const ReportDocument& doc) {
        std::string& text = out_.Pending();
        if (shown_[0]) {
            text += computer;
            text.append(widths_[0] - DisplayWidth(computer) + 2, ' ');
        }
        text +=
            doc.panes[0] + "  " + doc.panes[1] + "  " + doc.panes[2] + "  " + doc.panes[3] + '\n';
        out_.FlushWhenFull();
    }

    void Flush() { out_.Flush(); }

  private:
    ReportOutput out_;
    // A reference, so the caller's widths must live as long as this object.
    const Widths& widths_;
    std::array<bool, kCells> shown_;
};

}  // namespace

// About 2,500 rows; beyond them they go to a file.
TablePart::TablePart() : rows_(256 * 1024) {}

// Can be called for one log after another: rows, widths and figures add up in the part.
ScanOutcome TablePart::Read(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                            char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                            const std::string& computer) {
    const std::string cell = EscapeControlCharacters(computer);
    const std::size_t cellWidth = DisplayWidth(cell);
    RowDecoder decode;
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&](const TVantorData&, const SessionRow& row) {
            Widths widths;
            widths[0] = cellWidth;
            row_ = cell;
            row_ += kCellEnd;
            for (std::size_t c = 1; c < kCells; ++c) {
                const std::size_t start = row_.size();
                // A row with another marker gets an empty cell of width 0, which still has its
                // tab, so that SplitCells finds the full number of cells.
                if (kSessionColumns[c - 1].text == ColumnText::Marker) {
                    // "!" for a session that ended abnormally or lacks its boot.
                    if (row.marker == SessionMarker::Abnormal) row_ += '!';
                } else {
                    AppendEscapedControlCharacters(row_, decode(row, c - 1));
                }
                widths[c] = DisplayWidth(std::string_view(row_).substr(start));
                widths_[c] = std::max(widths_[c], widths[c]);
                row_ += kCellEnd;
            }
            // Kept with the row, so that the end need not measure its cells again.
            for (const std::size_t width : widths) {
                // Enough for the greatest 64-bit width, 18446744073709551615, which has 20 digits.
                char digits[20];
                row_.append(digits, std::to_chars(digits, digits + sizeof digits, width).ptr);
                row_ += kWidthEnd;
            }
            row_ += kRowEnd;
            rows_.Append(row_);
        },
        filter);
    if (end.scan.opened) {
        // Needed even when no session was listed, because the line of captions at the end still
        // shows the computer.
        widths_[0] = std::max(widths_[0], cellWidth);
        figures_.push_back({cell, MakeReportDocument(end)});
    }
    return end.scan;
}

// The rows of other come after those already here, so the order of the calls is the order in
// print. other must be a different part, as its rows are read while this one's grow. The widths
// stored in a row stay right, being those of its own cells and not of the columns.
void TablePart::Absorb(TablePart& other) {
    ForEachRow(other.rows_, [this](std::string_view row) {
        row_ = row;
        row_ += kRowEnd;
        rows_.Append(row_);
    });
    for (std::size_t c = 0; c < kCells; ++c) widths_[c] = std::max(widths_[c], other.widths_[c]);
    for (Figures& figures : other.figures_) figures_.push_back(std::move(figures));
    other.figures_.clear();
}

void WriteTable(TablePart& part, std::ostream& out) {
    // figures_ gains an entry for each log that was opened, so with none not even the heading is
    // written.
    if (part.figures_.empty()) return;
    // A copy, because the captions may widen the columns below.
    Widths widths = part.widths_;
    std::array<bool, kCells> shown;
    shown.fill(true);
    // The first log's name decides for the whole table; WriteTableReport passes an empty one and
    // so gets no computer column.
    shown[0] = !part.figures_.front().computer.empty();
    // One log that shows its users is enough, since the logs share the columns.
    shown[1 + session_column::User] =
        std::any_of(part.figures_.begin(), part.figures_.end(),
                    [](const TablePart::Figures& f) { return f.doc.userColumnVisible; });
    // Owns the converted captions that header only views, so it has to live until the heading is
    // written.
    std::array<std::string, kCells> captions;
    Cells header;
    captions[0] = Cp936ToUtf8(kComputerCaption);
    for (std::size_t c = 1; c < kCells; ++c) {
        captions[c] = Cp936ToUtf8(kSessionColumns[c - 1].caption);
    }
    for (std::size_t c = 0; c < kCells; ++c) {
        header.texts[c] = captions[c];
        header.widths[c] = DisplayWidth(header.texts[c]);
        widths[c] = std::max(widths[c], header.widths[c]);
    }
    TableLines lines(out, widths, shown);
    lines.Write(header);
    ForEachRow(part.rows_, [&lines](std::string_view row) { lines.Write(SplitCells(row)); });
    for (const TablePart::Figures& figures : part.figures_) {
        lines.WritePanes(figures.computer, figures.doc);
    }
    lines.Flush();
}

ScanOutcome WriteTableReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                             std::ostream& out) {
    TablePart part;
    const ScanOutcome scan =
        part.Read(source, localTime, texts, timeSeparator, origin, filter, std::string());
    // After a log that could not be opened this writes nothing, and the outcome returned is all
    // the caller gets.
    WriteTable(part, out);
    return scan;
}
