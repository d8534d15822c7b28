#include "shared/text_encoding.h"

#include <gtest/gtest.h>

#include "mainwindow/logic/vantor_texts.h"
#include "support/user_name_cases.h"

namespace {

TEST(Cp936ToUtf8, DecodesTheProgramTexts) {
    const VantorTexts& t = DefaultVantorTexts();
    EXPECT_EQ(Cp936ToUtf8(t.FStatusRunning), "正常,运行中...");
    EXPECT_EQ(Cp936ToUtf8(t.FAverageLabel + "0" + t.FAverageUnit), "平均:0(小时/次)");
    EXPECT_EQ(Cp936ToUtf8(t.suffixes.day), " 天");
    EXPECT_EQ(Cp936ToUtf8(""), "");
}

TEST(Cp936ToUtf8, MarksBytesThatDoNotDecode) {
    EXPECT_EQ(Cp936ToUtf8("a\xFF"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Cp936ToUtf8("a\xCC"), "a\xEF\xBF\xBD");  // lead byte cut off at the end
}

TEST(UserNameToUtf8, KeepsUtf8AndDecodesOtherBytesAsCodePage936) {
    for (const auto& c : kUserNameCases) EXPECT_EQ(UserNameToUtf8(c.bytes), c.shown) << c.what;
}

TEST(WithoutCutCharacter, DropsOnlyTheStartOfACharacterCutOffAtTheEnd) {
    const std::string zhang = "\xE5\xBC\xA0";  // 张 in UTF-8
    const std::string zhang936 = "\xD5\xC5";   // 张 in code page 936
    auto times = [](std::size_t n, const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    const std::string ascii28(28, 'a');
    const struct {
        const char* what;
        std::string field, kept;
    } cases[] = {
        {"ASCII", std::string(32, 'a'), std::string(32, 'a')},
        {"UTF-8, one byte of three left", ascii28 + zhang + "\xE4", ascii28 + zhang},
        {"UTF-8, two bytes of three left", times(10, zhang) + "\xE4\xBC", times(10, zhang)},
        {"UTF-8, three bytes of four left", ascii28 + "a\xF0\x9F\x98", ascii28 + "a"},
        {"UTF-8 whole to the end", times(8, "\xF0\x9F\x98\x80"), times(8, "\xF0\x9F\x98\x80")},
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
