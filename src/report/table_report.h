#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "history/scan/event_scan.h"
#include "refresh/session_columns.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/report_document.h"
#include "report/session_filter.h"
#include "report/spill_buffer.h"

/// One Refresh of source as aligned columns for a terminal (the user column only while the
/// window would show it), then the four captions on one line. Control characters of a field
/// are shown as escapes (EscapeControlCharacters). The rows wait in a temporary file beyond a
/// few thousand until the column widths are known at the end of the log, so memory stays the
/// same whatever its size. Nothing is written unless the log opens. Returns how the scan
/// ended; throws ReportWriteError when out refuses a write.
ScanOutcome WriteTableReport(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                             char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                             std::ostream& out);

/// The rows of a table, of one computer or several, waiting (in a temporary file beyond a few
/// thousand) until the widths of all are known; and each computer's figures.
class TablePart {
  public:
    TablePart();

    /// Reads source as WriteTableReport does, keeping its rows, each led by computer in a first
    /// column unless it is empty (the table of one log), and its figures.
    ScanOutcome Read(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                     char timeSeparator, LogOrigin origin, const SessionFilter& filter,
                     const std::string& computer);
    /// Takes the rows and the figures of other after its own.
    void Absorb(TablePart& other);

  private:
    /// The computer's cell, then the list's columns.
    static constexpr std::size_t kCells = kSessionColumns.size() + 1;

    /// The figures of a computer whose log opened, and its cell.
    struct Figures {
        std::string computer;
        ReportDocument doc;
    };

    friend void WriteTable(TablePart& part, std::ostream& out);

    SpillBuffer rows_;
    std::array<std::size_t, kCells> widths_{};
    std::string row_;
    std::vector<Figures> figures_;
};

/// The table of part's computers whose log opened, as one: a column 计算机 first where they
/// name their computers, the user column where any shows it, the widths of all, the rows of
/// each in turn; then the four captions of each, after its computer. Nothing when no log opened.
/// Throws ReportWriteError when out refuses a write.
void WriteTable(TablePart& part, std::ostream& out);
