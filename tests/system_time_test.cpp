/*
 * Runs SystemTimeSeconds over a table of 16-byte SYSTEMTIME images, each paired with the seconds
 * since 1970 it must give, or with nothing where it must be refused. Fields writes most of the
 * images from plain numbers, while the first one is spelled out in bytes, so the byte order is
 * checked without the helper.
 */
#include "history/time/system_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Writes each field low byte first, so 2022, which is 0x07E6, becomes E6 07. The order is year,
// month, day of the week, day, hour, minute, second, millisecond.
std::vector<uint8_t> Fields(std::vector<uint16_t> fields) {
    std::vector<uint8_t> bytes;
    for (const uint16_t f : fields) {
        bytes.push_back(static_cast<uint8_t>(f & 0xFF));
        bytes.push_back(static_cast<uint8_t>(f >> 8));
    }
    return bytes;
}

TEST(SystemTimeSeconds, ReadsASystemTimeWhoseFieldsAreInRange) {
    // 1 January 1970 was a Thursday, day 4 in a SYSTEMTIME, so the 6 given for it must make no
    // difference.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"a 6008's, 2022-02-28 15:20:51.678",
         {0xE6, 0x07, 0x02, 0x00, 0x01, 0x00, 0x1C, 0x00, 0x0F, 0x00, 0x14, 0x00, 0x33, 0x00, 0xA6,
          0x02},
         1646061651},
        {"the day of the week is not read", Fields({1970, 1, 6, 1, 0, 0, 0, 0}), 0},
        {"the first year of a FILETIME", Fields({1601, 1, 0, 1, 0, 0, 0, 0}), -11644473600},
        {"the last year of a FILETIME", Fields({30827, 12, 0, 31, 23, 59, 59, 999}), 910670515199},
        {"a leap day", Fields({2024, 2, 0, 29, 0, 0, 0, 0}), 1709164800},
        {"no such leap day", Fields({2023, 2, 0, 29, 0, 0, 0, 0}), std::nullopt},
        {"a year before 1601", Fields({1600, 12, 0, 31, 0, 0, 0, 0}), std::nullopt},
        {"a year after 30827", Fields({30828, 1, 0, 1, 0, 0, 0, 0}), std::nullopt},
        {"month 0", Fields({2022, 0, 0, 1, 0, 0, 0, 0}), std::nullopt},
        {"month 13", Fields({2022, 13, 0, 1, 0, 0, 0, 0}), std::nullopt},
        {"hour 24", Fields({2022, 1, 0, 1, 24, 0, 0, 0}), std::nullopt},
        {"minute 60", Fields({2022, 1, 0, 1, 0, 60, 0, 0}), std::nullopt},
        {"second 60", Fields({2022, 1, 0, 1, 0, 0, 60, 0}), std::nullopt},
        {"millisecond 1000", Fields({2022, 1, 0, 1, 0, 0, 0, 1000}), std::nullopt},
        {"one byte short", std::vector<uint8_t>(15, 0), std::nullopt},
        {"all zeros", std::vector<uint8_t>(16, 0), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemTimeSeconds(c.bytes), c.seconds) << c.what;
}

}  // namespace
