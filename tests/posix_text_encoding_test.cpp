// What Linux alone leaves undecoded: the codes GBK leaves unassigned, which Windows decodes into
// the Private Use Area, are no character to the C library's converter. The lead byte is marked
// and decoding starts over at its trail byte.
#include <gtest/gtest.h>

#include <string>

#include "shared/text_encoding.h"

TEST(PosixCp936ToUtf8, MarksTheUnassignedCodesAndStartsOverAtTheirTrailByte) {
    const struct {
        const char* what;
        std::string bytes, utf8;
    } cases[] = {
        {"first of the other unassigned codes, then a blank", "\xA2\xAB ", "\uFFFD\uFFFD "},
        {"first of the user-defined areas", "\xAA\xA1", "\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp936ToUtf8(c.bytes), c.utf8) << c.what;
}
