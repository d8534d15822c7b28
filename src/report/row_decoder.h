#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "refresh/session_columns.h"

/// Decodes the texts of list rows into UTF-8 for printing, each column by its ColumnText: dates
/// as they are, the program's texts from code page 936, user names by UserNameToUtf8.
/// Neighbouring rows often share a text (a status, a user), so each column keeps its last one.
class RowDecoder {
  public:
    /// The text of column (not the marker's) of row; valid until the next call for that column.
    const std::string& operator()(const SessionRow& row, std::size_t column);

  private:
    std::array<std::string, kSessionColumns.size()> from_, to_;
};
