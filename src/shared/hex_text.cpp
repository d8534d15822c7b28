/*
 * Writes a number in hex: 16 digits hold any 64-bit value, and the lower-case letters of to_chars
 * are raised.
 */
#include "shared/hex_text.h"

#include <charconv>

std::string Hex(uint64_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string text = "0x";
    for (const char* c = digits; c != end; ++c) {
        text += *c >= 'a' ? static_cast<char>(*c - 'a' + 'A') : *c;
    }
    return text;
}
