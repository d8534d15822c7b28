/*
 * Pins down the conversions between UTF-8, code page 936 and single code points, mostly through
 * tables of input and exact output bytes. Decoding marks what it cannot read with U+FFFD and
 * encoding marks it with a question mark, so malformed text still yields a result, whereas
 * AppendUtf8 reports failure through its return value. The last two tests cover input that comes
 * without a named encoding, which has to be told from the bytes themselves.
 */
#include "shared/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "refresh/vantor_texts.h"
#include "support/user_name_cases.h"

namespace {

TEST(AppendUtf8, EncodesEachScalarValueAndNothingElse) {
    using namespace std::string_view_literals;
    // U+0000 needs the sv suffix: a view made from a plain "\0" literal would stop at the zero and
    // be empty, while one zero byte is expected. The other values sit on both sides of each change
    // in encoded length and around the surrogates, D800 to DFFF.
    const struct {
        char32_t c;
        std::optional<std::string_view> utf8;  ///< nothing when c is no scalar value
    } cases[] = {
        {U'\0', "\0"sv},
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\u0080"},
        {0x7FF, "\u07FF"},
        {0x800, "\u0800"},
        {U'天', "天"},
        {0xD7FF, "\uD7FF"},
        {0xD800, std::nullopt},
        {0xDFFF, std::nullopt},
        {0xE000, "\uE000"},
        {0xFFFF, "\uFFFF"},
        {0x10000, "\U00010000"},
        {0x10FFFF, "\U0010FFFF"},
        {0x110000, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starting from "x" shows that the bytes are appended to what is there, and that a refused
        // value leaves the string as it was.
        std::string out = "x";
        // The cast prints the code point as a number, since C++20 streams do not accept a
        // char32_t.
        EXPECT_EQ(AppendUtf8(out, c.c), c.utf8.has_value()) << static_cast<uint32_t>(c.c);
        EXPECT_EQ(out, "x" + std::string(c.utf8.value_or(""))) << static_cast<uint32_t>(c.c);
    }
}

TEST(Cp936ToUtf8, DecodesTheProgramTexts) {
    const VantorTexts& t = DefaultVantorTexts();
    EXPECT_EQ(Cp936ToUtf8(t.FStatusRunning), "正常,运行中...");
    // The parts are joined as code page 936 bytes and decoded in one go, so no part may end in the
    // middle of a character.
    EXPECT_EQ(Cp936ToUtf8(t.FAverageLabel + "0" + t.FAverageUnit), "平均:0(小时/次)");
    EXPECT_EQ(Cp936ToUtf8(t.suffixes.day), " 天");
    EXPECT_EQ(Cp936ToUtf8(""), "");
}

// The same table runs on Linux (iconv) and on Windows (the code-page calls), under Wine too.
TEST(Cp936ToUtf8, DecodesAsWindowsDoesAndMarksEachByteThatStartsNoCharacter) {
    // Pairs are taken from the left. In C6 C6 BD the first two bytes make one character, which
    // leaves BD as a lead byte with no partner and gives one mark. In C6 7F the second byte cannot
    // be a trail byte, so only C6 is marked and 7F is read afresh as a character of its own.
    const struct {
        const char* what;
        std::string bytes, utf8;
    } cases[] = {
        {"two characters", "\xC6\xBD\xBE\xF9", "平均"},
        {"the euro sign", "\x80", "€"},
        {"a trail byte in ASCII", "\x81\x40", "丂"},
        {"the last trail byte below 0x7F", "\x81\x7E", "亊"},
        {"a compatibility ideograph", "\xFE\x4F", "\uFA29"},
        {"zeros are text like any other", std::string("\0x\0", 3), std::string("\0x\0", 3)},
        {"nothing", "", ""},
        // Invalid: each byte that starts no character is marked, and the next byte starts over.
        {"0xFF", "\xFF", "\uFFFD"},
        {"0xFF between letters", "a\xFFz", "a\uFFFDz"},
        {"0xFF as a trail byte", "\xC6\xFF", "\uFFFD\uFFFD"},
        {"DEL as a trail byte", "\xC6\x7Fz", "\uFFFD\x7Fz"},
        {"a blank as a trail byte", "\xC6 ", "\uFFFD "},
        {"a four-byte GB18030 code", "\x81\x30\x81\x30", "\uFFFD0\uFFFD0"},
        {"0x80 as a trail byte", "\xC6\x80", "苺"},
        {"a lead byte read as a trail byte", "\xC6\xC6\xBD", "破\uFFFD"},
        {"mixed", "a\xFF\xC6\xBDz", "a\uFFFD平z"},
        // Cut: a lead byte at the end.
        {"a lead byte alone", "\xC6", "\uFFFD"},
        {"a lead byte after a character", "\xC6\xBD\xBE", "平\uFFFD"},
        {"a lead byte after an ASCII trail byte", "\x81\x40\x81", "丂\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp936ToUtf8(c.bytes), c.utf8) << c.what;
}

TEST(Utf8ToCp936, EncodesAsWindowsDoesAndMarksWhatItCannot) {
    // A whole character that the code page lacks costs one question mark, however many bytes it
    // has: the four bytes of U+1F600 give one. Malformed input costs one per byte: F4 90 80 80
    // would lie past U+10FFFF, so none of its bytes starts a character and four marks come out. A
    // cut sequence counts the same way, E5 BC before z giving two marks and then the z.
    const struct {
        const char* what;
        std::string utf8, bytes;
    } cases[] = {
        {"two characters", "平均", "\xC6\xBD\xBE\xF9"},
        {"ASCII and the euro sign", "a€", "a\x80"},
        {"a trail byte in ASCII", "丂", "\x81\x40"},
        {"a Latin letter", "é", "\xA8\xA6"},
        {"nothing", "", ""},
        // What code page 936 lacks is not approximated.
        {"the cent sign", "\u00A2", "?"},
        {"outside the Basic Multilingual Plane", "a\U0001F600b", "a?b"},
        {"the replacement character", "\uFFFD", "?"},
        // Bytes that start no UTF-8 character: one mark each.
        {"a stray continuation byte", "\x80", "?"},
        {"0xFF", "a\xFF", "a?"},
        {"cut short at the end", "平\xE5\xBC", "\xC6\xBD??"},
        {"cut short before a letter", "\xE5\xBCz", "??z"},
        {"an overlong form", "\xC0\xAF", "??"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"a surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp936(c.utf8), c.bytes) << c.what;
}

TEST(UserNameToUtf8, KeepsUtf8AndDecodesOtherBytesAsCodePage936) {
    // The table is shared through support/user_name_cases.h, so a case added there is checked here
    // as well.
    for (const auto& c : kUserNameCases) EXPECT_EQ(UserNameToUtf8(c.bytes), c.shown) << c.what;
}

TEST(WithoutCutCharacter, DropsOnlyTheStartOfACharacterCutOffAtTheEnd) {
    const std::string zhang = "\xE5\xBC\xA0";  // 张 in UTF-8
    const std::string zhang936 = "\xD5\xC5";   // 张 in code page 936
    // Repeats a whole character, so that the text in front of it and the bytes after it decide
    // where the cut falls.
    auto times = [](std::size_t n, const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    // Filler for fields of 32 bytes, the length of every field below except the empty one. With 28
    // letters, a three-byte character fits and one byte of the next is left over.
    const std::string ascii28(28, 'a');
    // Only an incomplete character at the very end may go. A final 0xFF stays because it starts no
    // character and so was not cut off, and a final whole character stays whichever of the two
    // encodings it is in.
    const struct {
        const char* what;
        std::string field, kept;
    } cases[] = {
        {"ASCII", std::string(32, 'a'), std::string(32, 'a')},
        {"UTF-8, one byte of three left", ascii28 + zhang + "\xE4", ascii28 + zhang},
        {"UTF-8, two bytes of three left", times(10, zhang) + "\xE4\xBC", times(10, zhang)},
        {"UTF-8, three bytes of four left", ascii28 + "a\xF0\x9F\x98", ascii28 + "a"},
        {"UTF-8 whole to the end", times(8, "\xF0\x9F\x98\x80"), times(8, "\xF0\x9F\x98\x80")},
        {"UTF-8, a whole character of three at the end", "a" + ascii28 + zhang,
         "a" + ascii28 + zhang},
        // 0x80 is a character of its own in code page 936, the euro sign, not a lead byte.
        {"code page 936, the euro sign at the end", "aaa" + ascii28 + "\x80",
         "aaa" + ascii28 + "\x80"},
        {"code page 936, a lead byte left", "a" + times(15, zhang936) + "\xD5",
         "a" + times(15, zhang936)},
        // Each trail byte C5 is also a lead byte: only reading from the start tells them apart.
        {"code page 936 whole to the end", "ab" + times(15, zhang936), "ab" + times(15, zhang936)},
        {"code page 936, trail bytes in ASCII", times(16, "\x81\x40"), times(16, "\x81\x40")},
        {"a last byte that starts no character", std::string(31, 'a') + "\xFF",
         std::string(31, 'a') + "\xFF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutCutCharacter(c.field), c.kept) << c.what;
}

}  // namespace
