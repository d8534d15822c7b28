// What Windows alone decodes: its code page 936 gives the codes GBK leaves unassigned characters
// of the Private Use Area, which the C library's converter does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/text_encoding.h"

namespace {

TEST(WindowsCp936ToUtf8, DecodesTheUnassignedCodesIntoThePrivateUseArea) {
    const struct {
        const char* what;
        std::string bytes, utf8;
    } cases[] = {
        {"first of the user-defined areas", "\xAA\xA1", "\uE000"},
        {"last of the first user-defined area", "\xAF\xFE", "\uE233"},
        {"first of the second user-defined area", "\xF8\xA1", "\uE234"},
        {"last of the second user-defined area", "\xFE\xFE", "\uE4C5"},
        {"first of the third user-defined area", "\xA1\x40", "\uE4C6"},
        {"last of the third user-defined area", "\xA7\xA0", "\uE765"},
        {"first of the other unassigned codes", "\xA2\xAB", "\uE766"},
        {"an unassigned code GB18030 names", "\xA8\xBC", "\uE7C7"},
        {"an unassigned code after the ideographs", "\xD7\xFA", "\uE810"},
        {"last of the unassigned codes", "\xFE\xA0", "\uE864"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp936ToUtf8(c.bytes), c.utf8) << c.what;
    EXPECT_EQ(Utf8ToCp936("\uE000"), "\xAA\xA1");
}

// Every double-byte code, in code order: lead 0x81 to 0xFE, trail 0x40 to 0x7E and 0x80 to 0xFE.
std::string AllDoubleByteCodes() {
    std::string codes;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            codes += static_cast<char>(lead);
            codes += static_cast<char>(trail);
        }
    }
    return codes;
}

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (const char b : bytes) hash = (hash ^ static_cast<uint8_t>(b)) * 0x100000001B3u;
    return hash;
}

TEST(WindowsCp936ToUtf8, EveryDoubleByteCodeIsOneCharacter) {
    const std::string codes = AllDoubleByteCodes();
    ASSERT_EQ(codes.size(), 2u * 23940);
    const std::string text = Cp936ToUtf8(codes);
    EXPECT_EQ(text.find("\uFFFD"), std::string::npos);
    // The digest of the UTF-8 of Windows' own table (MultiByteToWideChar with code page 936).
    EXPECT_EQ(Fnv1a(text), 0x3CD57D7763027B4Bu);
    // No two codes decode to one character, so each comes back as it was.
    EXPECT_EQ(Utf8ToCp936(text), codes);
}

}  // namespace
