#include <gtest/gtest.h>

#include "shared/UPub_Version.h"

namespace {

// 版本 in code page 936
const std::string kBanben = "\xB0\xE6\xB1\xBE";

struct MacroCase {
    std::string text, version, expected;
};

TEST(ReplaceVersionMacro, ReplacesEveryMacroOnce) {
    const MacroCase cases[] = {
        {kBanben + " $V$", "4.0.2", kBanben + " 4.0.2"},
        {"a$v$b$V$c", "1", "a1b1c"},
        {"$V$", "4.0.2", "4.0.2"},
        {"$V$V$", "X", "XV$"},
        {"$$V$", "X", "$X"},
        {"$V$", "$V$", "$V$"},
        {"abc", "1", "abc"},
        {"AbC$x$", "1", "AbC$x$"},
        {"", "1", ""},
        {kBanben + " $V$", "", kBanben + " "},
        {"$V", "1", "$V"},
        // 0x80, the euro sign, is a character of one byte: the macro after it counts.
        {"\x80$V$", "X", "\x80X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceVersionMacro(c.text, c.version), c.expected) << c.text;
    }
}

TEST(ReplaceVersionMacro, IgnoresAMacroStartingOnATrailByte) {
    // 0x81 0x24 is one double-byte character whose trail byte is '$'.
    const std::string text = "\x81$V$";
    EXPECT_EQ(ReplaceVersionMacro(text, "X"), text);
    EXPECT_EQ(ReplaceVersionMacro("\x81"
                                  "A$V$",
                                  "X"),
              "\x81"
              "AX");
}

// The program shows the version the build declares, so that the two cannot drift apart.
TEST(VersionMacro, IsTheVersionTheBuildDeclares) {
    EXPECT_STREQ(VANTOR_VERSION, VANTOR_PROJECT_VERSION);
}

}  // namespace
