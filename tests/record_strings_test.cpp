// The source name, insertion strings and data of a record in the EVENTLOGRECORD layout, which
// carry the provider and values of the events of Windows Vista and later on the live log, and
// the values of a saved .evt in UTF-16.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/logs/record/event_record.h"
#include "shared/little_endian.h"
#include "support/event_record_writer.h"
#include "support/le_bytes.h"

namespace {

constexpr std::size_t kLength = 0, kNumStrings = 26, kStringOffset = 36, kDataLength = 48,
                      kDataOffset = 52;

// "Microsoft-Windows-Winlogon", then "FIXTURE", padding, then "1" and the SID text: the strings
// start at 92, the last zero is at 109, the record is 116 bytes.
std::vector<uint8_t> Logon() {
    return ProviderRecordBytes(7001, 0, "Microsoft-Windows-Winlogon", {"1", "S-1-5-21-7-1001"});
}

TEST(RecordStrings, ReadsTheSourceNameAndEachInsertionString) {
    const auto r = Logon();
    ASSERT_EQ(r.size(), 116u);
    EXPECT_EQ(RecordSourceName(r), "Microsoft-Windows-Winlogon");
    EXPECT_EQ(RecordInsertionString(r, 0), "1");
    EXPECT_EQ(RecordInsertionString(r, 1), "S-1-5-21-7-1001");
    EXPECT_EQ(RecordInsertionString(r, 2), std::nullopt);  // only NumStrings strings
    const auto empty = ProviderRecordBytes(27, 0, "", {"", "x"});
    EXPECT_EQ(RecordSourceName(empty), "");
    EXPECT_EQ(RecordInsertionString(empty, 0), "");
    EXPECT_EQ(RecordInsertionString(empty, 1), "x");
}

TEST(RecordStrings, ChecksEveryOffsetCountAndTerminatorAgainstTheRecord) {
    const std::size_t stringsAt = 92;
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::size_t held;  ///< bytes handed to the parser, 0 for all
        std::optional<std::string> first, second;
    } cases[] = {
        {"as written", [](auto&) {}, 0, "1", "S-1-5-21-7-1001"},
        {"a string offset inside the fixed part", [](auto& r) { PutLe32(r, kStringOffset, 55); }, 0,
         std::nullopt, std::nullopt},
        {"a string offset at the record's end", [](auto& r) { PutLe32(r, kStringOffset, 116); }, 0,
         std::nullopt, std::nullopt},
        {"a string offset near 4 GiB", [](auto& r) { PutLe32(r, kStringOffset, 0xFFFFFFF0); }, 0,
         std::nullopt, std::nullopt},
        {"more strings counted than there are", [](auto& r) { PutLe16(r, kNumStrings, 0xFFFF); }, 0,
         "1", "S-1-5-21-7-1001"},
        {"no strings counted", [](auto& r) { PutLe16(r, kNumStrings, 0); }, 0, std::nullopt,
         std::nullopt},
        {"the last string's zero past Length", [](auto& r) { PutLe32(r, kLength, 109); }, 0, "1",
         std::nullopt},
        {"the last string's zero past the bytes held", [](auto&) {}, 109, "1", std::nullopt},
        {"no zero at all after the first string",
         [](auto& r) { std::fill(r.begin() + stringsAt + 1, r.end(), uint8_t{'x'}); }, 0,
         std::nullopt, std::nullopt},
        {"a Length below the fixed part", [](auto& r) { PutLe32(r, kLength, 55); }, 0, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Logon();
        c.damage(r);
        const std::span<const uint8_t> held(r.data(), c.held == 0 ? r.size() : c.held);
        EXPECT_EQ(RecordInsertionString(held, 0), c.first);
        EXPECT_EQ(RecordInsertionString(held, 1), c.second);
    }
}

TEST(RecordStrings, GivesASourceNameOnlyWhenItsZeroIsInTheRecord) {
    auto r = ProviderRecordBytes(6005, 0, "EventLog", {});
    EXPECT_EQ(RecordSourceName(r), "EventLog");
    EXPECT_EQ(RecordSourceName(std::span(r.data(), 64)), std::nullopt);  // cut inside the name
    EXPECT_EQ(RecordSourceName(std::span(r.data(), 65)), "EventLog");
    PutLe32(r, kLength, 64);
    EXPECT_EQ(RecordSourceName(r), std::nullopt);
    EXPECT_EQ(RecordSourceName(std::span(r.data(), 55)), std::nullopt);  // no whole fixed part
}

// A saved record's names in UTF-16: "EventLog" and its zero end at 74, "FIXTURE" and its zero at
// 90.
TEST(RecordStrings, GivesASavedRecordsComputerNameOnlyWhenItsZeroIsInTheRecord) {
    auto r = EncodeEventRecord(EventRecordEntry{.eventId = 6005});
    EXPECT_EQ(RecordWideComputerName(r), "FIXTURE");
    EXPECT_EQ(RecordWideComputerName(std::span(r.data(), 90)), "FIXTURE");
    EXPECT_EQ(RecordWideComputerName(std::span(r.data(), 89)), std::nullopt);  // cut inside it
    EXPECT_EQ(RecordWideComputerName(std::span(r.data(), 73)), std::nullopt);  // in the source
    PutLe32(r, kLength, 88);
    EXPECT_EQ(RecordWideComputerName(r), std::nullopt);
    EXPECT_EQ(RecordWideComputerName(EncodeEventRecord(EventRecordEntry{.withNames = false})),
              std::nullopt);
}

/// A 1074 of a saved .evt with these insertion strings.
std::vector<uint8_t> WideRecord(std::vector<std::u16string> strings) {
    EventRecordEntry entry;
    entry.eventId = 1074;
    entry.strings = std::move(strings);
    return EncodeEventRecord(entry);
}

TEST(RecordStrings, ReadsTheWideStringsOfASavedLogAsUtf8) {
    // A lone surrogate: U+DC00 between "a" and "b".
    const auto r = WideRecord({u"winlogon.exe", u"", u"\u91CD\u542F", u"\xD83D\xDE00",
                               u"a\xDC00"
                               u"b"});
    EXPECT_EQ(RecordWideInsertionString(r, 0), "winlogon.exe");
    EXPECT_EQ(RecordWideInsertionString(r, 1), "");
    EXPECT_EQ(RecordWideInsertionString(r, 2), "重启");
    EXPECT_EQ(RecordWideInsertionString(r, 3), "\xF0\x9F\x98\x80");  // a surrogate pair
    EXPECT_EQ(RecordWideInsertionString(r, 4),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(RecordWideInsertionString(r, 5), std::nullopt);
    // A string whose two-byte zero is not within the bytes held.
    const auto cut = WideRecord({u"ab"});
    const std::size_t stringsAt = ReadLe32(cut.data() + kStringOffset);
    EXPECT_EQ(RecordWideInsertionString(std::span(cut.data(), stringsAt + 5), 0), std::nullopt);
    EXPECT_EQ(RecordWideInsertionString(std::span(cut.data(), stringsAt + 6), 0), "ab");
}

TEST(RecordData, GivesTheDataOnlyWhenItLiesWhollyWithinTheRecord) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    const auto written = ProviderRecordBytes(6008, 0, "EventLog", {"x"}, {}, data);
    const uint32_t at = ReadLe32(written.data() + kDataOffset);
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::size_t held;  ///< bytes handed to the parser, 0 for all
        bool given;
    } cases[] = {
        {"as written", [](auto&) {}, 0, true},
        {"no data", [](auto& r) { PutLe32(r, kDataLength, 0); }, 0, false},
        {"an offset inside the fixed part", [](auto& r) { PutLe32(r, kDataOffset, 52); }, 0, false},
        {"a length past Length", [&](auto& r) { PutLe32(r, kLength, at + 4); }, 0, false},
        {"a length past the bytes held", [](auto&) {}, at + 4, false},
        {"a length near 4 GiB", [](auto& r) { PutLe32(r, kDataLength, 0xFFFFFFF0); }, 0, false},
        {"an offset near 4 GiB", [](auto& r) { PutLe32(r, kDataOffset, 0xFFFFFFF0); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = written;
        c.damage(r);
        const auto got = RecordData(std::span(r.data(), c.held == 0 ? r.size() : c.held));
        ASSERT_EQ(got.has_value(), c.given);
        if (c.given) {
            EXPECT_TRUE(std::ranges::equal(*got, data));
        }
    }
}

}  // namespace
