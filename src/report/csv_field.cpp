#include "report/csv_field.h"

#include <algorithm>
#include <charconv>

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

void AppendCsvNumber(std::string& line, int64_t value) {
    char digits[21];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
