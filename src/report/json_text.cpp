#include "report/json_text.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Printable ASCII but the quote and the backslash: written as it is.
bool NeedsNoEscape(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

void AppendDump(std::string& text, const nlohmann::json& value) {
    text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void AppendJsonString(std::string& text, std::string_view value) {
    if (NeedsNoEscape(value)) {
        text += '"';
        text += value;
        text += '"';
        return;
    }
    AppendDump(text, nlohmann::json(value));
}

void AppendJsonKey(std::string& text, std::string_view key, bool first) {
    if (!first) text += ',';
    AppendJsonString(text, key);
    text += ':';
}

void AppendJsonNumber(std::string& text, int64_t value) {
    char digits[21];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendJsonNumber(std::string& text, double value) { AppendDump(text, nlohmann::json(value)); }

void AppendJsonBool(std::string& text, bool value) { text += value ? "true" : "false"; }

void AppendJsonNull(std::string& text) { text += "null"; }
