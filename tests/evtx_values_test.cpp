// The substitution values of .evtx binary XML as the event's XML writes them.
#include "history/logs/evtx/evtx_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each row is appended to text that already holds a character, so a writer that replaced the text
// instead of extending it would fail. Refusal is told by the false result, not by an empty text:
// null gives true with nothing added, while a uint32 of two bytes gives false.
TEST(EvtxValues, WritesEachTypeAsTheEventsXmlDoes) {
    // Integers are little-endian: 0x59, 0x1B is 0x1B59, or 7001. A GUID swaps the bytes of its
    // first three groups, so 83 B3 E9 DB is written DBE9B383, while its last eight bytes keep
    // their order. The third 16-bit field of a SYSTEMTIME is the day of the week, so 0x07E5, 1, 1,
    // 4 is January 4, 2021. The lone surrogate's text is two literals because the a would
    // otherwise be read as one more digit of the hex escape.
    const struct {
        const char* what;
        uint8_t type;
        Bytes bytes;
        const char* text;  ///< nullptr when the type or size is not written
    } cases[] = {
        {"null", 0x00, {}, ""},
        {"UTF-16 to its NUL, a pair of surrogates as one character",
         0x01,
         {'P', 0, 'C', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 'x', 0},
         "PC\xF0\x9F\x98\x80"},
        {"a lone surrogate",
         0x01,
         {0x00, 0xD8, 'a', 0},
         "\xEF\xBF\xBD"
         "a"},
        {"ANSI to its NUL", 0x02, {'a', 'b', 0, 'c'}, "ab"},
        {"int8", 0x03, {0xFF}, "-1"},
        {"uint8", 0x04, {0xFF}, "255"},
        {"int16", 0x05, {0x00, 0x80}, "-32768"},
        {"uint16", 0x06, {0x59, 0x1B}, "7001"},
        {"int32", 0x07, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {"uint32", 0x08, {5, 0, 0, 0}, "5"},
        {"int64", 0x09, Bytes(8, 0xFF), "-1"},
        {"uint64", 0x0A, Bytes(8, 0xFF), "18446744073709551615"},
        {"uint32 of the wrong size", 0x08, {5, 0}, nullptr},
        {"bool", 0x0D, {1, 0, 0, 0}, "true"},
        {"binary", 0x0E, {0x01, 0xAB}, "01AB"},
        {"GUID",
         0x0F,
         {0x83, 0xB3, 0xE9, 0xDB, 0xF3, 0x7C, 0x31, 0x43, 0x91, 0xCC, 0xA3, 0xCB, 0x16, 0xA3, 0xB5,
          0x38},
         "{DBE9B383-7CF3-4331-91CC-A3CB16A3B538}"},
        {"FILETIME",
         0x11,
         {0xC6, 0x5E, 0xC1, 0x8C, 0x88, 0xE2, 0xD6, 0x01},
         "2021-01-04T10:58:35.892090200Z"},
        {"SYSTEMTIME",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 10, 0, 58, 0, 35, 0, 0x7B, 0},
         "2021-01-04T10:58:35.123Z"},
        {"SYSTEMTIME of no date", 0x12, Bytes(16, 0), nullptr},
        {"FILETIME before 1970: the second before it and a half",
         0x11,
         {0xC0, 0x34, 0xF2, 0xD4, 0xDE, 0xB1, 0x9D, 0x01},
         "1969-12-31T23:59:59.500000000Z"},
        {"FILETIME of its first instant", 0x11, Bytes(8, 0), "1601-01-01T00:00:00.000000000Z"},
        {"SYSTEMTIME at the last millisecond of a day",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 23, 0, 59, 0, 59, 0, 0xE7, 0x03},
         "2021-01-04T23:59:59.999Z"},
        {"SYSTEMTIME of hour 24",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 24, 0, 0, 0, 0, 0, 0, 0},
         nullptr},
        {"SYSTEMTIME of minute 60",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 0, 0, 60, 0, 0, 0, 0, 0},
         nullptr},
        {"SYSTEMTIME of second 60",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 0, 0, 0, 0, 60, 0, 0, 0},
         nullptr},
        {"SYSTEMTIME of millisecond 1000",
         0x12,
         {0xE5, 0x07, 1, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0x03},
         nullptr},
        {"SYSTEMTIME of February 30",
         0x12,
         {0xE5, 0x07, 2, 0, 1, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         nullptr},
        {"SID", 0x13, {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, "S-1-5-18"},
        {"SID with bytes after it", 0x13, {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0, 0}, nullptr},
        {"hex int32", 0x14, {0x2A, 0, 0, 0}, "0x0000002a"},
        {"hex int64", 0x15, {0x2A, 0, 0, 0, 0, 0, 0, 0}, "0x000000000000002a"},
        {"double: not written", 0x0C, Bytes(8, 0), nullptr},
        {"an array of uint32: not written", 0x88, Bytes(8, 0), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "<";
        const bool written = AppendEvtxValueText(text, c.type, c.bytes);
        EXPECT_EQ(written, c.text != nullptr);
        // A refused value must leave the prefix as it was, with no partial output; the condition
        // also keeps std::string from being built from a null pointer.
        EXPECT_EQ(text, written ? "<" + std::string(c.text) : "<");
    }
}

// Seconds are rounded down, not toward zero: truncation would give 0 for the tick before 1970 and
// so merge the seconds on both sides of it.
TEST(EvtxValues, CountsFileTimeSecondsDownwardsOnBothSidesOf1970) {
    constexpr uint64_t k1970 = 116444736000000000;  // 1970-01-01 in 100 ns from 1601
    EXPECT_EQ(EvtxFileTimeSeconds(k1970), 0);
    EXPECT_EQ(EvtxFileTimeSeconds(k1970 + 9999999), 0);
    EXPECT_EQ(EvtxFileTimeSeconds(k1970 - 1), -1);
    EXPECT_EQ(EvtxFileTimeSeconds(k1970 - 10000000), -1);
    // One second and one tick back falls into second -2, whereas exactly 10000000 ticks back is
    // still -1.
    EXPECT_EQ(EvtxFileTimeSeconds(k1970 - 10000001), -2);
    // The smallest input: 116444736000000000 / 10000000 is 11644473600 seconds, so the result must
    // be signed and wider than 32 bits.
    EXPECT_EQ(EvtxFileTimeSeconds(0), -11644473600);
}

}  // namespace
