#include "shared/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/cp936_codes.h"
#include "shared/little_endian.h"

namespace {

constexpr char32_t kEuro = 0x20AC;  // 0x80, the one single byte above ASCII
constexpr char32_t kReplacement = 0xFFFD;

/// The platform's table of the double-byte codes, loaded at the first character that needs it.
const std::vector<char16_t>& Pairs() {
    static const std::vector<char16_t> pairs = PlatformCp936Pairs();
    return pairs;
}

/// The code page 936 code of each character of the Basic Multilingual Plane, lead byte high;
/// 0 for a character that code page 936 lacks.
const std::vector<uint16_t>& Codes() {
    static const std::vector<uint16_t> codes = [] {
        std::vector<uint16_t> codes(0x10000, 0);
        const std::vector<char16_t>& pairs = Pairs();
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i] != 0) codes[pairs[i]] = cp936::LeadOf(i) << 8 | cp936::TrailOf(i);
        }
        return codes;
    }();
    return codes;
}

/// The code page 936 character at text[i]: its length and character, or length 1 and U+FFFD
/// for a byte that starts none.
struct Cp936Step {
    std::size_t length;
    char32_t character;
};

Cp936Step NextCp936(std::string_view text, std::size_t i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) return {1, b};
    if (b == 0x80) return {1, kEuro};
    if (cp936::IsLead(b) && i + 1 < text.size()) {
        const auto trail = static_cast<uint8_t>(text[i + 1]);
        if (cp936::IsTrail(trail)) {
            if (const char16_t c = Pairs()[cp936::PairIndex(b, trail)]; c != 0) return {2, c};
        }
    }
    return {1, kReplacement};
}

enum class Utf8Start { Character, Cut, Invalid };

/// What starts at text[0] (text not empty) read as UTF-8: a well-formed character, its length
/// and code point; the sound start of one that text ends inside of (Cut); or a byte that starts
/// none (Invalid: a stray continuation byte, a byte never used, an overlong form, a surrogate
/// or a code point above U+10FFFF), length 1.
struct Utf8Step {
    Utf8Start start;
    std::size_t length;
    char32_t code = 0;
};

Utf8Step NextUtf8(std::string_view text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead < 0x80) return {Utf8Start::Character, 1, lead};
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // the second byte's range, narrower after a few leads
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below
        if (lead == 0xED) high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF above
    } else {
        return {Utf8Start::Invalid, 1};
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {Utf8Start::Cut, i};
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) {
            return {Utf8Start::Invalid, 1};
        }
        code = code << 6 | (b & 0x3F);
    }
    return {Utf8Start::Character, length, code};
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8(text.substr(i));
        if (step.start != Utf8Start::Character) return false;
        i += step.length;
    }
    return true;
}

}  // namespace

bool AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

void AppendUtf16AsUtf8(std::string& out, const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = ReadLe16(bytes + 2 * i);
        if (c == 0) return;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const char32_t low = ReadLe16(bytes + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (!AppendUtf8(out, c)) AppendUtf8(out, U'\uFFFD');
    }
}

std::string Cp936ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);  // a double-byte character takes 3 in UTF-8
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<uint8_t>(bytes[i]) < 0x80) {
            out += bytes[i++];
            continue;
        }
        const Cp936Step step = NextCp936(bytes, i);
        AppendUtf8(out, step.character);
        i += step.length;
    }
    return out;
}

std::string Utf8ToCp936(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8(text.substr(i));
        if (step.start != Utf8Start::Character) {
            out += '?';
            ++i;
            continue;
        }
        i += step.length;
        const char32_t c = step.code;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == kEuro) {
            out += '\x80';
        } else if (const uint16_t code = c <= 0xFFFF ? Codes()[c] : 0; code != 0) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string UserNameToUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp936ToUtf8(bytes);
}

std::string_view WithoutCutCharacter(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size()) {
        const Utf8Step step = NextUtf8(field.substr(i));
        if (step.start == Utf8Start::Cut) return field.substr(0, i);
        if (step.start == Utf8Start::Invalid) break;
        i += step.length;
    }
    if (i == field.size()) return field;
    // Not UTF-8, so code page 936: the lead byte of a character whose trail byte was cut off.
    for (i = 0; i < field.size(); i += NextCp936(field, i).length) {
        if (i + 1 == field.size() && cp936::IsLead(static_cast<uint8_t>(field[i]))) {
            return field.substr(0, i);
        }
    }
    return field;
}
