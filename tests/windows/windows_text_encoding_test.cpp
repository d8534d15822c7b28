#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shared/text_encoding.h"

namespace {

TEST(WindowsTextEncoding, Cp936MarksEachUndecodableByteAndKeepsTheRest) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\xC6\xBD\xBE\xF9", "平均"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"\xC6", "\xEF\xBF\xBD"},  // lead byte cut off
        {"\xC6\x7F"
         "a",
         "\xEF\xBF\xBD\x7F"
         "a"},  // no trail byte after the lead
        {"a\xFF\xC6\xBD"
         "b",
         "a\xEF\xBF\xBD平b"},
        {std::string("\0x", 2), std::string("\0x", 2)},  // zeros are text like any other
    };
    for (const auto& c : cases) EXPECT_EQ(Cp936ToUtf8(c.bytes), c.utf8) << c.bytes;
}

}  // namespace
