/*
 * Checks how a number of seconds is written as text, and how many whole days or seconds lie
 * between two TDateTime values. Expected texts are spelled in ASCII and turned into code page 936
 * bytes by Cp936. The span rules first meet hand-picked pairs, then pairs built by EventTime from
 * stamps a known distance apart. Those sweeps matter because most seconds have no exact value as a
 * fraction of a day, and rounding must not cost a whole second or day.
 */
#include "history/time/durations.h"

#include <gtest/gtest.h>

#include <vector>

#include "history/time/date_time.h"

namespace {

// 天, 时, 分, 秒 in code page 936, as the main window holds them.
const DurationSuffixes kSuffixes{" \xCC\xEC", " \xCA\xB1", " \xB7\xD6", " \xC3\xEB"};

// Writes the expectation with ASCII stand-ins: d, h, m, s for the four suffix characters.
std::string Cp936(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        switch (c) {
            case 'd':
                out += "\xCC\xEC";
                break;
            case 'h':
                out += "\xCA\xB1";
                break;
            case 'm':
                out += "\xB7\xD6";
                break;
            case 's':
                out += "\xC3\xEB";
                break;
            // Digits and blanks pass as they are. Each suffix brings its own leading blank and
            // none follows it, hence "1 m1 s".
            default:
                out += c;
        }
    }
    return out;
}

TEST(FormatDuration, WritesEachUnitOnlyAboveItsThreshold) {
    // A unit appears only when the count exceeds it: 60 stays "60 s" while 61 becomes "1 m1 s",
    // and 86400 stays "24 h". A total of 1 or less gives an empty text, yet a remainder of 1 is
    // written, as in 61 and 3601.
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {-5, ""},
        {0, ""},
        {1, ""},
        {2, "2 s"},
        {59, "59 s"},
        {60, "60 s"},
        {61, "1 m1 s"},
        {120, "2 m"},
        {3599, "59 m59 s"},
        {3600, "60 m"},
        {3601, "1 h1 s"},
        {3661, "1 h1 m1 s"},
        {86399, "23 h59 m59 s"},
        {86400, "24 h"},
        {86401, "1 d1 s"},
        {90061, "1 d1 h1 m1 s"},
        {172800, "2 d"},
        {4294967, "49 d17 h2 m47 s"},
        {INT32_MIN, ""},
        {INT32_MAX, "24855 d3 h14 m7 s"},
        {4294967295, "49710 d6 h28 m15 s"},  // from the first stamp to the last
        {INT64_MIN, ""},
        {INT64_MAX, "106751991167300 d15 h30 m7 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDuration(c.seconds, kSuffixes), Cp936(c.text)) << c.seconds;
    }
}

TEST(FormatDuration, NeverEndsInABlankNorHoldsAZeroCount) {
    // 7 shares no factor with 60, so the steps meet every number of leftover seconds; the range
    // runs past two days, so all four units occur.
    for (int64_t s = 0; s < 200000; s += 7) {
        const std::string text = FormatDuration(s, kSuffixes);
        // The first count, 0, gives an empty text, on which back() and front() would be undefined.
        if (text.empty()) continue;
        EXPECT_NE(text.back(), ' ');
        EXPECT_NE(text.front(), '0') << s;
        EXPECT_EQ(text.find(" 0"), std::string::npos) << s;
    }
}

TEST(SpanRules, AreSymmetricAndTruncateUnlessAMillisecondShort) {
    constexpr double kSecond = 1.0 / 86400;
    // Spans are plain differences: -1.5 to 1.0 is 2.5 days, or 216000 seconds, with no mirroring
    // of the negative fraction. 1.9999 days are 172791.36 seconds and lose the rest. The tolerance
    // lies between the rows: 59.9995 seconds count as 60, but 59.998 as 59.
    const struct {
        TDateTime a, b;
        int64_t days, seconds;
    } cases[] = {
        {100.0, 100.0, 0, 0},
        {100.0, 101.9999, 1, 172791},
        {100.9, 101.1, 0, 17280},
        {0.0, 3.0, 3, 259200},
        {-1.5, 1.0, 2, 216000},
        {45000.0, 45000.0 + 59.9995 * kSecond, 0, 60},  // half a millisecond short
        {45000.0, 45000.0 + 59.998 * kSecond, 0, 59},   // two milliseconds short
        {45000.0, 45000.0 + 60.0004 * kSecond, 0, 60},
        {45000.0, 45001.0 - 0.0005 * kSecond, 1, 86400},
        {45000.0, 45001.0 - 0.002 * kSecond, 0, 86399},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeDaysBetween(c.a, c.b), c.days) << c.a << " to " << c.b;
        // The ends swapped must give the same count, never a negative one.
        EXPECT_EQ(WholeDaysBetween(c.b, c.a), c.days) << c.a << " to " << c.b;
        EXPECT_EQ(WholeSecondsBetween(c.a, c.b), c.seconds) << c.a << " to " << c.b;
        EXPECT_EQ(WholeSecondsBetween(c.b, c.a), c.seconds) << c.a << " to " << c.b;
    }
}

// Stamps spread over every year a stamp can hold, 1970 to 2106.
std::vector<uint32_t> StartStamps() {
    std::vector<uint32_t> starts;
    // The counter has 64 bits because a 32-bit one would wrap round and never pass UINT32_MAX. The
    // step gives 3001 stamps, the last being 4294965000.
    for (uint64_t s = 0; s <= UINT32_MAX; s += 1431655) starts.push_back(static_cast<uint32_t>(s));
    return starts;
}

TEST(SpanRules, StampsExactlyNSecondsApartGiveExactlyN) {
    const std::vector<uint32_t> starts = StartStamps();
    // Minutes from UTC, with half and quarter hours among them, so that the day fractions vary.
    for (int32_t offset : {0, 480, -300, 330, 345, -210}) {
        for (uint32_t n : {1u, 59u, 60u, 61u, 3599u, 3600u, 34200u, 86399u, 86400u, 90061u}) {
            int wrong = 0;
            for (uint32_t start : starts) {
                // start + n would wrap past the last stamp and land back near 1970.
                if (start > UINT32_MAX - n) continue;
                const TDateTime a = EventTime(start, offset), b = EventTime(start + n, offset);
                const int64_t s = WholeSecondsBetween(b, a);
                // wrong grows only on a miss, so each pair of offset and n reports at most three
                // failures instead of thousands.
                if (s != n && ++wrong <= 3) {
                    ADD_FAILURE() << start << " + " << n << " at " << offset << " gave " << s;
                }
            }
        }
    }
}

TEST(SpanRules, StampsExactlyNDaysApartGiveExactlyN) {
    const std::vector<uint32_t> starts = StartStamps();
    for (int32_t offset : {0, 480, -300, 330, 345, -210}) {
        for (uint32_t n : {1u, 2u, 7u, 31u, 365u, 3653u, 49709u}) {
            int wrong = 0;
            for (uint32_t start : starts) {
                // n * 86400 fits 32 bits for each n here; the largest, 49709, gives 4294857600,
                // which leaves only the start 0.
                if (start > UINT32_MAX - n * 86400u) continue;
                const TDateTime a = EventTime(start, offset);
                const TDateTime b = EventTime(start + n * 86400u, offset);
                const int64_t days = WholeDaysBetween(b, a);
                // One second less must give a day less, which shows that the tolerance for
                // rounding does not swallow a real second.
                const int64_t shortOfADay =
                    WholeDaysBetween(EventTime(start + n * 86400u - 1, offset), a);
                if ((days != n || shortOfADay != n - 1) && ++wrong <= 3) {
                    ADD_FAILURE() << start << " + " << n << " days at " << offset << " gave "
                                  << days << " and, a second short, " << shortOfADay;
                }
            }
        }
    }
}

}  // namespace
