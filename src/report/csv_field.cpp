/*
 * Builds CSV fields at the end of a caller's line, leaving separators and line ends to the caller.
 * Text for a terminal is escaped first, so the formula and quoting checks see the escaped form;
 * numbers skip both checks.
 */
#include "report/csv_field.h"

#include <algorithm>
#include <charconv>

#include "report/terminal_text.h"

namespace {

// What a spreadsheet may read as the start of a formula.
bool StartsLikeAFormula(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\r';
}

void AppendGuarded(std::string& line, std::string_view text) {
    const bool guarded = StartsLikeAFormula(text);
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        if (guarded) line += '\'';
        line += text;
        return;
    }
    line += '"';
    // The guard goes inside the quotes, as part of the value: =1,2 becomes "'=1,2".
    if (guarded) line += '\'';
    for (char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

}  // namespace

void AppendCsvField(std::string& line, std::string_view text, CsvTarget target) {
    if (target == CsvTarget::Terminal) {
        AppendGuarded(line, EscapeControlCharacters(text));
    } else {
        AppendGuarded(line, text);
    }
}

void AppendCsvNumber(std::string& line, int64_t value) {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars has room for
    // every value.
    char digits[21];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
