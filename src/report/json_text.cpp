/*
 * Appends single JSON tokens to a caller's text without tracking nesting: braces, brackets and
 * commas between array elements are the caller's work. Strings of plain ASCII are copied directly,
 * and the others go through nlohmann's dump.
 */
#include "report/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Printable ASCII but the quote and the backslash: written as it is.
bool NeedsNoEscape(std::string_view value) {
    // Bytes of 0x80 and above fail whether char is signed or not: as negatives they are below
    // 0x20, otherwise above 0x7F.
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

void AppendDump(std::string& text, const nlohmann::json& value) {
    // Compact, with UTF-8 kept unescaped; the replace handler stops dump from throwing on invalid
    // bytes.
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
    text += '"';
    text += key;
    text += "\":";
}

void AppendJsonNumber(std::string& text, int64_t value) {
    char digits[21];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendJsonNumber(std::string& text, double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        AppendJsonNull(text);
        return;
    }
    // nlohmann's own shortest round-trip form, as its dump writes a double, without a value
    // made for it.
    std::array<char, 64> digits;
    // The digits are not null-terminated, so the length comes from the returned end.
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void AppendJsonBool(std::string& text, bool value) { text += value ? "true" : "false"; }

void AppendJsonNull(std::string& text) { text += "null"; }
