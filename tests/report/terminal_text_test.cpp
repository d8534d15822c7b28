/*
 * Checks that text from a log can be printed in a terminal without its control characters taking
 * effect, and that its width in columns is counted correctly. The first test escapes each text and
 * measures the escaped form, since that is what takes up space on the screen. The second measures
 * plain text, where East Asian wide characters take two columns.
 */
#include "report/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalText, EscapesEveryControlCharacterAndCountsTheEscapes) {
    const struct {
        // std::string rather than const char*, so that a text can hold a zero byte; its length is
        // then given explicitly.
        std::string text, shown;
        std::size_t width;
    } cases[] = {
        {"anna", "anna", 4},
        {"", "", 0},
        {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H", 13},
        {"two\nlines", "two\\nlines", 10},
        {"cr\r", "cr\\r", 4},
        {"\t", "\\t", 2},
        {"del\x7f", "del\\x7f", 7},
        {std::string("nul\0", 4), "nul\\x00", 7},
        {"\x01\x1f", "\\x01\\x1f", 8},
        {"\a\b\f\v", "\\x07\\x08\\x0c\\x0b", 16},
        // C1 controls in UTF-8: CSI (U+009B) and NEL (U+0085); U+00A0 and beyond are kept.
        {"\xC2\x9B"
         "31m",
         "\\u009b31m", 9},
        {"\xC2\x85\xC2\x80\xC2\x9F", "\\u0085\\u0080\\u009f", 18},
        {"\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9", 2},
        {"张伟\x1b", "张伟\\x1b", 8},
        {"a\\x1b", "a\\x1b", 5},
        {"\x7e\x20", "\x7e\x20", 2},
    };
    for (const auto& c : cases) {
        // A backslash already in the text is not escaped, so "a\x1b" typed as five characters
        // stays five columns. A real escape byte becomes four: 张伟 and one such byte give 2 + 2 + 4
        // = 8.
        const std::string shown = EscapeControlCharacters(c.text);
        EXPECT_EQ(shown, c.shown) << c.shown;
        EXPECT_EQ(DisplayWidth(shown), c.width) << c.shown;
        // The length 6 keeps the final zero byte in the set searched for.
        EXPECT_EQ(shown.find_first_of(std::string("\x1b\n\r\t\x7f\0", 6)), std::string::npos);
    }
}

TEST(TerminalText, CountsWideCharactersAsTwoColumns) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"正常关机", 8},         {"8 时29 分59 秒", 14}, {"2024-03-07 20:00:00", 19},
        {"\xEF\xBC\x81", 2},      // U+FF01 full-width exclamation mark
        {"\xE2\x80\x94", 1},      // U+2014 em dash
        {"\xF0\xA0\x80\x80", 2},  // U+20000, a CJK ideograph beyond the basic plane
        {"\xEF\xBF\xBD", 1},      // U+FFFD
    };
    // In "8 时29 分59 秒" the five digits and three spaces take 8 columns and the three ideographs 6,
    // which makes 14.
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
