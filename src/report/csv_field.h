#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Where a CSV goes, which decides how its texts are written.
enum class CsvTarget {
    File,      ///< a file or a pipe: every byte as it is
    Terminal,  ///< a terminal: control characters as escapes (EscapeControlCharacters)
};

/// Appends text to line as one CSV field: with a leading ' when it starts with =, +, -, @, a tab
/// or a carriage return, so that no spreadsheet takes a name from the log for a formula; then in
/// quotes when it holds a comma, a quote or a line break (RFC 4180).
void AppendCsvField(std::string& line, std::string_view text, CsvTarget target = CsvTarget::File);

/// Appends value's decimal digits to line, never guarded.
void AppendCsvNumber(std::string& line, int64_t value);
