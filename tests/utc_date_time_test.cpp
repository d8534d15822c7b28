#include "history/time/utc_date_time.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The cases add the time of day to this midnight: 10:58:35 is 36000 + 3480 + 35 = 39515 seconds.
constexpr int64_t kJan4 = 1609718400;  // 2021-01-04 00:00:00 UTC

TEST(ParseUtcDateTime, ReadsTheXmlDateTimesOfUtcAndNothingElse) {
    // The optional keeps a valid 0, the start of 1970, apart from a refused text. Results can be
    // negative and can reach 4294967295, beyond a signed 32-bit number. 2000 is a leap year
    // because 400 divides it; 1900 is not.
    const struct {
        const char* text;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"2021-01-04T00:00:00.000000000Z", kJan4},
        {"2021-01-04T10:58:35Z", kJan4 + 39515},
        {"2021-01-04T10:58:35.9999999Z", kJan4 + 39515},  // the fraction is dropped
        {"1970-01-01T00:00:00Z", 0},
        {"2106-02-07T06:28:15Z", 4294967295},
        {"1601-01-01T00:00:00.0000000Z", -11644473600},  // a FILETIME of 0
        {"2020-02-29T12:00:00Z", 1582977600},
        {"2000-02-29T00:00:00Z", 951782400},
        {"2021-02-29T00:00:00Z", std::nullopt},
        {"1900-02-29T00:00:00Z", std::nullopt},
        {"2021-04-31T00:00:00Z", std::nullopt},
        {"2021-13-01T00:00:00Z", std::nullopt},
        {"2021-00-01T00:00:00Z", std::nullopt},
        {"2021-01-00T00:00:00Z", std::nullopt},
        {"2021-01-04T24:00:00Z", std::nullopt},
        {"2021-01-04T10:60:00Z", std::nullopt},
        {"2021-01-04T10:58:60Z", std::nullopt},
        {"2021-01-04T10:58:35", std::nullopt},
        {"2021-01-04T10:58:35z", std::nullopt},
        {"2021-01-04T10:58:35+08:00", std::nullopt},
        {"2021-01-04T10:58:35.Z", std::nullopt},
        {"2021-01-04T10:58:35.5xZ", std::nullopt},
        {"2021-01-04 10:58:35Z", std::nullopt},
        {"2021-1-04T10:58:35Z", std::nullopt},
        {"", std::nullopt},
        {"Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUtcDateTime(c.text), c.seconds) << c.text;
}

// Two times a millisecond apart, as a firmware's wake record writes them, must compare as such.
TEST(ParseUtcTicks, KeepsTheFractionToTheHundredNanoseconds) {
    constexpr int64_t kTicks = 10'000'000;
    const struct {
        const char* text;
        std::optional<int64_t> ticks;
    } cases[] = {
        {"2021-01-04T00:00:00Z", kJan4 * kTicks},
        {"2021-01-04T00:00:00.5Z", kJan4 * kTicks + 5'000'000},
        {"2021-01-04T16:20:28.6129960Z", (kJan4 + 58828) * kTicks + 6'129'960},
        {"2021-01-04T16:20:28.6119996Z", (kJan4 + 58828) * kTicks + 6'119'996},
        {"2021-01-04T00:00:00.123456789Z", kJan4 * kTicks + 1'234'567},  // past 100 ns dropped
        {"1601-01-01T00:00:00.0000001Z", -11644473600 * kTicks + 1},
        {"2021-01-04T00:00:00.Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseUtcTicks(c.text), c.ticks) << c.text;
    // The whole seconds are the floor, before 1970 too.
    EXPECT_EQ(ParseUtcDateTime("1969-12-31T23:59:59.5Z"), -1);
}

}  // namespace
