#include "history/durations.h"

#include <gtest/gtest.h>

#include "history/date_time.h"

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
            default:
                out += c;
        }
    }
    return out;
}

TEST(FormatDuration, WritesEachUnitOnlyAboveItsThreshold) {
    const struct {
        int32_t seconds;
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDuration(c.seconds, kSuffixes), Cp936(c.text)) << c.seconds;
    }
}

TEST(FormatDuration, NeverEndsInABlankNorHoldsAZeroCount) {
    for (int32_t s = 0; s < 200000; s += 7) {
        const std::string text = FormatDuration(s, kSuffixes);
        if (text.empty()) continue;
        EXPECT_NE(text.back(), ' ');
        EXPECT_NE(text.front(), '0') << s;
        EXPECT_EQ(text.find(" 0"), std::string::npos) << s;
    }
}

TEST(SpanRules, AreSymmetricAndTruncate) {
    const struct {
        TDateTime a, b;
        int64_t days, seconds;
    } cases[] = {
        {100.0, 100.0, 0, 0},  {100.0, 101.9999, 1, 172791}, {100.9, 101.15, 0, 21600},
        {0.0, 3.0, 3, 259200}, {-1.5, 1.0, 2, 216000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeDaysBetween(c.a, c.b), c.days);
        EXPECT_EQ(WholeDaysBetween(c.b, c.a), c.days);
        EXPECT_EQ(WholeSecondsBetween(c.a, c.b), c.seconds);
        EXPECT_EQ(WholeSecondsBetween(c.b, c.a), c.seconds);
    }
    EXPECT_EQ(WholeSecondsBetween(45000.5, 45000.5), 0);
}

TEST(SpanRules, StampsNSecondsApartGiveNOrOneLess) {
    for (uint32_t start = 1200000000; start < 1200000000 + 86400 * 40; start += 7919) {
        for (uint32_t n : {1u, 59u, 3600u, 3661u, 30600u, 86400u, 1000000u}) {
            const int64_t s = WholeSecondsBetween(EventTime(start + n, 480), EventTime(start, 480));
            EXPECT_TRUE(s == n || s == n - 1) << start << " + " << n << " gave " << s;
        }
    }
}

}  // namespace
