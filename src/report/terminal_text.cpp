/*
 * Prepares UTF-8 text for aligned terminal output: one half turns control characters into visible
 * escapes, the other counts the columns a text takes. Both walk the bytes by hand and accept
 * malformed UTF-8 without failing. Escape first and measure afterwards: DisplayWidth counts a raw
 * control byte as one column, while its escape, such as \x1b, takes four.
 */
#include "report/terminal_text.h"

#include <algorithm>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Always two digits: 0x05 gives "05" and 0x1B gives "1b".
void AppendHexEscape(std::string& out, const char* prefix, unsigned char value) {
    out += prefix;
    out += kHexDigits[value >> 4];
    out += kHexDigits[value & 0x0F];
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    AppendEscapedControlCharacters(out, text);
    return out;
}

void AppendEscapedControlCharacters(std::string& out, std::string_view text) {
    // Most texts hold nothing to escape: they go in one piece.
    const auto plain = [](char c) {
        // Plain char may be signed, so a byte from 0x80 up could compare as negative without the
        // cast. 0xC2 only might start a C1 control, so it sends the text to the slower loop, which
        // decides by the byte after it.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b != 0x7F && b != 0xC2;
    };
    if (std::all_of(text.begin(), text.end(), plain)) {
        out += text;
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexEscape(out, "\\x", c);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
            AppendHexEscape(out, "\\u00", static_cast<unsigned char>(text[++i]));
        } else {
            // A C2 that starts a printable character (C2 A9) or ends the text is copied alone; the
            // byte after it is copied in the next round.
            out += static_cast<char>(c);
        }
    }
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII, most of a table, is never wide.
        if (c < 0x80) {
            ++width;
            ++i;
            continue;
        }
        // A stray continuation byte (0x80 to 0xBF) keeps these values and counts as a character of
        // one byte.
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // Each further byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D, which is wide and
        // takes two columns. A sequence cut off by the end of the text stops early; i then passes
        // the size and ends the outer loop.
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += len;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}
