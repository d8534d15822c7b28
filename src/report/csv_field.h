#pragma once

#include <cstdint>
#include <string>

/// Appends text to line, in quotes when it holds a comma, a quote or a line break (RFC 4180).
void AppendCsvField(std::string& line, const std::string& text);

/// Appends value's decimal digits to line.
void AppendCsvNumber(std::string& line, int64_t value);
