#include "shared/text_encoding.h"

#include <gtest/gtest.h>

#include "mainwindow/logic/vantor_texts.h"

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

TEST(LocalToUtf8, KeepsAsciiNamesAndNeverYieldsInvalidUtf8) {
    EXPECT_EQ(LocalToUtf8("Administrator"), "Administrator");
    const std::string decoded = LocalToUtf8(
        "\xFF\xFE"
        "x");
    EXPECT_NE(decoded.find('x'), std::string::npos);
    EXPECT_EQ(decoded.find('\xFF'), std::string::npos);
}

}  // namespace
