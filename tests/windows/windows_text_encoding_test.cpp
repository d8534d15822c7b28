#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shared/text_encoding.h"

namespace {

std::string Encode(UINT codePage, const std::wstring& text) {
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    return bytes;
}

TEST(WindowsTextEncoding, LocalBytesAreTheAnsiCodePage) {
    // Letters every ANSI code page Wine picks by default holds.
    const std::wstring name = L"Administrator-\u00e9";
    const std::string bytes = Encode(CP_ACP, name);
    ASSERT_FALSE(bytes.empty());
    if (bytes.find('?') != std::string::npos) GTEST_SKIP() << "ANSI code page " << GetACP();
    EXPECT_EQ(LocalToUtf8(bytes), "Administrator-\xC3\xA9");
}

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
