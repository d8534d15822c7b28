#include "report/json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence that starts value at i (RFC 3629: no overlong
// form, no surrogate, nothing past U+10FFFF), or 0 where none does.
std::size_t SequenceAt(std::string_view value, std::size_t i) {
    const auto at = [&value](std::size_t k) { return static_cast<unsigned char>(value[k]); };
    const unsigned char lead = at(i);
    const std::size_t left = value.size() - i;
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && Continuation(at(i + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !Continuation(at(i + 1)) || !Continuation(at(i + 2))) return 0;
        if (lead == 0xE0 && at(i + 1) < 0xA0) return 0;
        if (lead == 0xED && at(i + 1) > 0x9F) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !Continuation(at(i + 1)) || !Continuation(at(i + 2)) ||
            !Continuation(at(i + 3))) {
            return 0;
        }
        if (lead == 0xF0 && at(i + 1) < 0x90) return 0;
        if (lead == 0xF4 && at(i + 1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// Well-formed UTF-8 with no byte JSON escapes (a control, the quote, the backslash; DEL too,
// to be safe): nlohmann's dump would write it as it is.
bool NeedsNoEscape(std::string_view value) {
    for (std::size_t i = 0; i < value.size();) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
            ++i;
            continue;
        }
        const std::size_t length = SequenceAt(value, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void AppendDump(std::string& text, const nlohmann::json& value) {
    // Compact, with UTF-8 kept unescaped; the replace handler stops dump from throwing on invalid
    // bytes.
    text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void AppendJsonString(std::string& text, std::string_view value) {
    if (!NeedsNoEscape(value)) {
        AppendDump(text, nlohmann::json(value));
        return;
    }
    text += '"';
    text += value;
    text += '"';
}

void AppendJsonKey(std::string& text, std::string_view key, bool first) {
    // One append for the whole of a short key: a report writes a score of them per session.
    char piece[64];
    if (key.size() + 4 > sizeof piece) {
        if (!first) text += ',';
        text += '"';
        text += key;
        text += "\":";
        return;
    }
    char* out = piece;
    if (!first) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, key.data(), key.size());
    out += key.size();
    *out++ = '"';
    *out++ = ':';
    text.append(piece, static_cast<std::size_t>(out - piece));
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
