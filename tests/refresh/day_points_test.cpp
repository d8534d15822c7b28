// The per-day split of hostile histories: whatever the spans, each session costs the same.
#include "refresh/day_points.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "history/time/civil_date.h"
#include "history/time/date_time.h"
#include "refresh/session_rows.h"

namespace {

TEST(DayPoints, SessionsOverDecadesAreCountedWithoutWalkingTheirDays) {
    // Every session from 1970 to 2106, and as many with an unknown end whose next session
    // (one without a boot) starts in 2106: day by day this would be billions of steps.
    constexpr int kEach = 20'000;
    const TDateTime first = EventTime(0, 0), last = EventTime(UINT32_MAX, 0);
    TSessionList history;
    for (int i = 0; i < kEach; ++i) {
        TVantorData& whole = history.append();
        whole.BootTime = first;
        whole.ShutdownTime = last;
        history.append().ShutdownTime = last;
        TVantorData& unknown = history.append();
        unknown.BootTime = first;
        unknown.End = SessionEnd::Unexpected;
    }
    CompleteSessions(history, DefaultVantorTexts(), ':');
    const std::vector<DayPoint> days = DayPoints(history, LocalTimeRule::Fixed(0));
    ASSERT_EQ(days.size(), 49711u);  // 1970-01-01 to 2106-02-07
    EXPECT_EQ(PeriodLabel(days.back().day, ChartPeriod::Day), "2106-02-07");
    int64_t total = 0;
    for (const DayPoint& d : days) {
        total += d.seconds;
        EXPECT_TRUE(d.unknown) << d.day;
    }
    EXPECT_EQ(total, int64_t{kEach} * UINT32_MAX);
    EXPECT_EQ(days[1].seconds, int64_t{kEach} * 86400);
    EXPECT_EQ(days.back().seconds, int64_t{kEach} * (6 * 3600 + 28 * 60 + 15));
}

}  // namespace

namespace {

// The label is written by hand: it must read as "%04d-%02d-%02d" reads, sign and padding too.
TEST(DayPoints, PeriodLabelsReadAsPrintfWritesThem) {
    for (const int64_t day :
         {int64_t{0}, int64_t{-1}, int64_t{19000}, int64_t{-719162}, int64_t{-719163},
          int64_t{-800000}, int64_t{2932896}, int64_t{3000000}, int64_t{-12000000}}) {
        const CivilDate date = CivilFromDays(day);
        char expected[40];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", date.year, date.month, date.day);
        EXPECT_EQ(PeriodLabel(day, ChartPeriod::Day), expected) << day;
        EXPECT_EQ(PeriodLabel(day, ChartPeriod::Week), expected) << day;
        std::snprintf(expected, sizeof expected, "%04d-%02d", date.year, date.month);
        EXPECT_EQ(PeriodLabel(day, ChartPeriod::Month), expected) << day;
    }
}

}  // namespace
