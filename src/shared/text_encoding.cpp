#include "shared/text_encoding.h"

#include <cstddef>
#include <cstdint>

#include "shared/cp936_codes.h"

namespace {

enum class Utf8Start { Character, Cut, Invalid };

/// What starts at text[0] (text not empty) read as UTF-8: a well-formed character and its
/// length; the sound start of one that text ends inside of (Cut); or a byte that starts none
/// (Invalid: a stray continuation byte, a byte never used, an overlong form, a surrogate or a
/// code point above U+10FFFF), length 1.
struct Utf8Step {
    Utf8Start start;
    std::size_t length;
};

Utf8Step NextUtf8(std::string_view text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead < 0x80) return {Utf8Start::Character, 1};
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
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {Utf8Start::Cut, i};
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) {
            return {Utf8Start::Invalid, 1};
        }
    }
    return {Utf8Start::Character, length};
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = NextUtf8(text.substr(i));
        if (step.start != Utf8Start::Character) return false;
        i += step.length;
    }
    return true;
}

/// The bytes of the code page 936 character at text[i]: 2 for a lead and a trail byte, else 1.
std::size_t Cp936Length(std::string_view text, std::size_t i) {
    return cp936::IsLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() &&
                   cp936::IsTrail(static_cast<uint8_t>(text[i + 1]))
               ? 2
               : 1;
}

}  // namespace

std::string UserNameToUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp936ToUtf8(std::string(bytes));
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
    for (i = 0; i < field.size(); i += Cp936Length(field, i)) {
        if (i + 1 == field.size() && cp936::IsLead(static_cast<uint8_t>(field[i]))) {
            return field.substr(0, i);
        }
    }
    return field;
}
