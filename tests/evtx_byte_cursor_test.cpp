// The bounded cursor the .evtx reader reads its fields through: what fits is read
// little-endian, what does not is told with the structure, the offset, the need and what was left.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "history/logs/evtx/byte_cursor.h"

namespace {

using Code = ProblemCode;

// The bytes count up from 1, so a value read shows which bytes it took and in what order: the two
// at offset 2 are 0x03 and 0x04 and give 0x0403.
TEST(ByteCursor, ReadsEachFieldByItsWidthInTurn) {
    const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                        0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
                                        0x0F, 0x10, 0x11, 'a',  0,    'b',  0};
    // Starting at offset 1 leaves 20 bytes, exactly what the reads below take: 1 + 2 + 4 + 8 + 1 +
    // 4.
    ByteCursor in(bytes, 1, bytes.size());
    EXPECT_EQ(in.U8(Code::EvtxElementCutShort), 0x02);
    EXPECT_EQ(in.Le16(Code::EvtxElementCutShort), 0x0403);
    EXPECT_EQ(in.Le32(Code::EvtxElementCutShort), 0x08070605u);
    EXPECT_EQ(in.Le64(Code::EvtxElementCutShort), 0x100F0E0D0C0B0A09u);
    EXPECT_EQ(in.Bytes(1, Code::EvtxElementCutShort).front(), 0x11);
    // The count is in units, so 2 takes four bytes, which come back as they lie, not decoded.
    const auto units = in.Utf16(2, Code::EvtxTextPastItsEnd);
    EXPECT_EQ(std::vector<uint8_t>(units.begin(), units.end()),
              (std::vector<uint8_t>{'a', 0, 'b', 0}));
    // Reading right up to the bound is no shortfall: nothing is left, and nothing was missing.
    EXPECT_FALSE(in.Short());
    EXPECT_EQ(in.Left(), 0u);
}

TEST(ByteCursor, AReadPastItsBoundTellsWhatWhereAndHowMuch) {
    // No byte is zero, so a zero returned after a shortfall cannot have been read from here.
    const std::vector<uint8_t> bytes(32, 0xAB);
    const struct {
        const char* what;
        std::size_t at, bound;
        std::function<void(ByteCursor&)> reads;
        // In order: the code, the offset where the failed read began, the bytes it needed and the
        // bytes left. Units are told as bytes, so 9 become 18. SIZE_MAX / 2 + 1 units would wrap
        // to 0 when doubled and are told as SIZE_MAX instead.
        ByteCursor::Shortfall failure;
    } cases[] = {
        {"a 32-bit field one byte short",
         10,
         13,
         [](ByteCursor& c) { c.Le32(Code::EvtxAttributeCutShort); },
         {Code::EvtxAttributeCutShort, 10, 4, 3}},
        {"a 64-bit field at the bound",
         8,
         8,
         [](ByteCursor& c) { c.Le64(Code::EvtxValuesCutShort); },
         {Code::EvtxValuesCutShort, 8, 8, 0}},
        {"the second of two fields",
         0,
         5,
         [](ByteCursor& c) {
             c.Le32(Code::EvtxElementCutShort);
             // The first field took offsets 0 to 3, so this one begins at 4 with one byte left
             // before the bound of 5.
             c.Le16(Code::EvtxElementNameOutside);
         },
         {Code::EvtxElementNameOutside, 4, 2, 1}},
        {"the first shortfall kept, the reads after it short too",
         0,
         3,
         [](ByteCursor& c) {
             c.Le32(Code::EvtxTextCutShort);
             // One byte would still fit before the bound, yet the read is refused and its code
             // does not replace the first.
             c.U8(Code::EvtxCharRefCutShort);
         },
         {Code::EvtxTextCutShort, 0, 4, 3}},
        {"UTF-16 units past the bound",
         4,
         20,
         [](ByteCursor& c) { c.Utf16(9, Code::EvtxTextPastItsEnd); },
         {Code::EvtxTextPastItsEnd, 4, 18, 16}},
        {"a count of units whose bytes pass the width of a size",
         0,
         32,
         [](ByteCursor& c) { c.Utf16(SIZE_MAX / 2 + 1, Code::EvtxTextPastItsEnd); },
         {Code::EvtxTextPastItsEnd, 0, SIZE_MAX, 32}},
        {"a bound past the bytes is their end",
         30,
         1000,
         [](ByteCursor& c) { c.Le32(Code::EvtxSubstitutionCutShort); },
         {Code::EvtxSubstitutionCutShort, 30, 4, 2}},
        {"a place past the bound",
         40,
         32,
         [](ByteCursor& c) { c.U8(Code::EvtxUnexpectedToken); },
         {Code::EvtxUnexpectedToken, 40, 1, 0}},
        {"a skip past the bound, sought back",
         0,
         16,
         [](ByteCursor& c) {
             c.Seek(12);
             // The offset told is 12, where the skip began, with 16 - 12 = 4 bytes left of the 6
             // asked for.
             c.Skip(6, Code::EvtxTemplateDefinitionPastRecord);
         },
         {Code::EvtxTemplateDefinitionPastRecord, 12, 6, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteCursor in(bytes, c.at, c.bound);
        c.reads(in);
        // The checks below read the failure, which tells something only once the cursor is short,
        // so the case stops here otherwise.
        ASSERT_TRUE(in.Short());
        EXPECT_EQ(in.Failure().what, c.failure.what);
        EXPECT_EQ(in.Failure().offset, c.failure.offset);
        EXPECT_EQ(in.Failure().need, c.failure.need);
        EXPECT_EQ(in.Failure().have, c.failure.have);
        // The problem carries the offset, the need and what was left as its numbers, in that
        // order, and leaves its other two members empty.
        EXPECT_EQ(in.Problem(),
                  (ReadProblem{
                      c.failure.what, {c.failure.offset, c.failure.need, c.failure.have}, {}, {}}));
        // Nothing is read once short: zeros and empty spans.
        EXPECT_EQ(in.Le32(Code::EvtxElementCutShort), 0u);
        EXPECT_TRUE(in.Bytes(1, Code::EvtxElementCutShort).empty());
        EXPECT_EQ(in.Failure().what, c.failure.what);
    }
}

}  // namespace
