// What the JSON and table reports keep until the end of the log: bytes that move from memory to
// a temporary file, and chart points given back in the reverse of the order they came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "history/time/date_time.h"
#include "report/chart_spool.h"
#include "report/spill_buffer.h"

namespace {

TEST(SpillBuffer, GivesBackWhatWasWrittenInMemoryAndInTheFile) {
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
    const struct {
        const char* name;
        std::size_t memoryLimit;
        std::vector<std::size_t> pieces;  ///< sizes of the appends, from the start of text
    } cases[] = {
        {"all in memory", 64, {10, 26}},
        {"exactly the limit stays in memory", 36, {36}},
        {"the first piece goes beyond", 8, {20, 16}},
        {"a later piece goes beyond", 16, {4, 12, 1, 19}},
        {"nothing in memory", 0, {1, 35}},
        {"empty pieces", 4, {0, 5, 0, 31, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpillBuffer buffer(c.memoryLimit);
        std::size_t at = 0;
        for (std::size_t piece : c.pieces) {
            buffer.Append(std::string_view(text).substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(buffer.Size(), text.size());
        std::string read;
        for (std::size_t offset = 0; offset <= text.size(); offset += 5) {
            for (std::size_t count : {std::size_t{0}, std::size_t{1}, text.size() - offset}) {
                buffer.ReadAt(offset, count, read);
                EXPECT_EQ(read, text.substr(offset, count)) << offset << "+" << count;
            }
        }
        EXPECT_THROW(buffer.ReadAt(text.size(), 1, read), std::out_of_range);
        EXPECT_THROW(buffer.ReadAt(0, text.size() + 1, read), std::out_of_range);
        EXPECT_THROW(buffer.ReadAt(text.size() + 1, 0, read), std::out_of_range);

        // Written to again after reading from its start: the new bytes follow the old ones.
        buffer.ReadAt(0, 1, read);
        buffer.Append("!?");
        buffer.ReadAt(text.size() - 2, 4, read);
        EXPECT_EQ(read, "yz!?");
    }
}

// Far more than the file's own buffer holds, in pieces that straddle its edges, and read back
// between appends: the bytes come back as they went in.
TEST(SpillBuffer, GivesBackMoreThanItsFileBufferHolds) {
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    SpillBuffer buffer(1000);
    std::string read;
    for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 + 1) {
        piece = std::min(piece % 700'000, bytes.size() - at);
        buffer.Append(std::string_view(bytes).substr(at, piece));
        buffer.ReadAt(at / 2, piece / 2, read);
        ASSERT_EQ(read, bytes.substr(at / 2, piece / 2)) << at;
    }
    ASSERT_EQ(buffer.Size(), bytes.size());
    buffer.ReadAt(0, bytes.size(), read);
    EXPECT_TRUE(read == bytes);
}

TEST(ChartSpool, GivesThePointsOldestFirstAcrossChunksAndTheFile) {
    // Session i, counted newest first, boots i days before 2024-03-07 and runs i seconds; one
    // in seven has no boot and so no point.
    const TDateTime newestBoot = EncodeDateTime({2024, 3, 7, 12});
    for (const std::size_t count : {0, 1, 1023, 1024, 1025, 2048, 2049, 20'000}) {
        SCOPED_TRACE(count);
        ChartSpool spool;
        std::vector<ChartPoint> expected;
        for (std::size_t i = 0; i < count; ++i) {
            TVantorData record;
            record.RunSeconds = static_cast<int32_t>(i);
            if (i % 7 != 3) {
                record.BootTime = newestBoot - static_cast<double>(i);
                expected.push_back(
                    {static_cast<double>(i) / 3600.0, FormatDateText(record.BootTime)});
            }
            spool.Add(record);
        }
        std::reverse(expected.begin(), expected.end());
        std::vector<ChartPoint> points;
        spool.ForEachOldestFirst([&points](const ChartPoint& p) { points.push_back(p); });
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].label, expected[i].label) << i;
            EXPECT_EQ(points[i].hours, expected[i].hours) << i;
        }
    }
}

}  // namespace
