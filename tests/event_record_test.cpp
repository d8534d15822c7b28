/*
 * Checks how the user's SID, its text form and the header are read from the bytes of an event
 * record. The records are encoded by hand, so that the place and lengths they declare can
 * contradict the bytes they hold. The SID must pass two checks: that it lies within the record,
 * and that its own revision and count of sub-authorities are sound. Each has its own table of
 * cases.
 */
#include "history/logs/record/event_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/event_record_writer.h"
#include "support/le_bytes.h"

namespace {

// A record with the SID right after the fixed part, declared place and length as given.
std::vector<uint8_t> RecordWithSid(const std::vector<uint8_t>& sid, uint32_t sidOffset,
                                   uint32_t sidLength, uint32_t length) {
    return EncodeEventRecord({.sid = sid,
                              .withNames = false,
                              .sidOffset = sidOffset,
                              .sidLength = sidLength,
                              .length = length});
}

TEST(RecordUserSid, AcceptsOnlyASidThatLiesWhollyInTheRecord) {
    const auto sid = SidBytes(5, {21, 1, 2, 3, 1107});
    const auto n = static_cast<uint32_t>(sid.size());
    // A SID takes 8 bytes and 4 for each sub-authority, so n is 8 + 5 * 4 = 28 and full is 56 + 28
    // + 4 = 88. An offset of 60 therefore still fits the declared length: 60 + 28 = 88.
    const uint32_t full = static_cast<uint32_t>(kEventRecordFixedSize + n + 4);
    const struct {
        // The offset 0xFFFFFFF0 plus 0x20 wraps to 0x10 in 32 bits, which a plain comparison of
        // the sum with the record's length would let through.
        uint32_t offset, length, recordLength;
        bool found;
    } cases[] = {
        {56, n, full, true},
        {56, 0, full, false},              // no SID
        {56, n, 56 + n - 1, false},        // runs past Length
        {56, n, 0xFFFFFFFF, true},         // Length beyond the bytes held: bytes decide
        {60, n, full, false},              // runs past the bytes held
        {0xFFFFFFF0u, 0x20, full, false},  // offset + length overflows 32 bits
        {56, n - 4, full, false},          // count claims more than the declared length
        {56, 4, full, false},              // shorter than a SID's fixed part
    };
    for (const auto& c : cases) {
        const auto record = RecordWithSid(sid, c.offset, c.length, c.recordLength);
        EXPECT_EQ(RecordUserSid(record).has_value(), c.found)
            << c.offset << "+" << c.length << " in " << c.recordLength;
    }
}

// Fifteen sub-authorities, 68 bytes, are the most a SID has.
const std::vector<uint32_t> kFifteen = {21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 4294967295u};
// One more than the most allowed: 8 + 16 * 4 = 72 bytes.
const std::vector<uint32_t> kSixteen = {21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(RecordUserSid, AcceptsRevisionOneWithUpToFifteenSubAuthorities) {
    const struct {
        const char* what;
        std::vector<uint8_t> sid;
        bool found;
    } cases[] = {
        {"one sub-authority", SidBytes(5, {18}), true},
        {"fifteen", SidBytes(5, kFifteen), true},
        {"revision 2", SidBytes(5, {18}, 2), false},
        {"sixteen", SidBytes(5, kSixteen), false},
    };
    for (const auto& c : cases) {
        // Place and lengths are made to fit each SID, so a refusal here can come only from its
        // revision or count.
        const auto n = static_cast<uint32_t>(c.sid.size());
        const auto record = RecordWithSid(c.sid, 56, n, 56 + n + 4);
        EXPECT_EQ(RecordUserSid(record).has_value(), c.found) << c.what;
    }
}

// The large sub-authorities make sure that they are written unsigned: 4294967295 would come out as
// -1 in a signed 32-bit number. "S-1-0" is a SID with no sub-authority at all.
TEST(OfflineAccountName, NamesWellKnownSidsAndWritesTheRest) {
    const struct {
        std::vector<uint8_t> sid;
        const char* name;
    } cases[] = {
        {SidBytes(5, {18}), "SYSTEM"},
        {SidBytes(5, {19}), "LOCAL SERVICE"},
        {SidBytes(5, {20}), "NETWORK SERVICE"},
        {SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1107}),
         "S-1-5-21-2036804247-3058324640-2116585241-1107"},
        {SidBytes(5, kFifteen), "S-1-5-21-1-2-3-4-5-6-7-8-9-10-11-12-13-4294967295"},
        {SidBytes(0, {}), "S-1-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(OfflineAccountName(c.sid), c.name);
}

TEST(ParseEventRecordHeader, NeedsTheWholeFixedPart) {
    std::vector<uint8_t> r(55, 0);
    EXPECT_FALSE(ParseEventRecordHeader(r).has_value());
    r.resize(56);
    // The ID is kept with its high bits; its low 16 bits, 0x1775, are the 6005 that the event log
    // shows.
    PutLe32(r, 20, 0x80001775);
    PutLe32(r, 12, 1200000000);
    const auto h = ParseEventRecordHeader(r);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->EventID, 0x80001775u);
    EXPECT_EQ(h->TimeGenerated, 1200000000u);
}

}  // namespace
