// The bars of the per-user chart from the accounts' signed-in days.
#include "refresh/user_chart_points.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kMarch4 = 19786;  // 2024-03-04, a Monday

// alice and 张 over three days: both on the first, no one on the second, 张 for a time not known
// on the third, alongside alice.
UserTimes TwoAccounts() {
    UserTimes users;
    users.accounts = {{"alice"}, {"\xD5\xC5"}};
    users.days = {{kMarch4, {3600 + 300, 1800}, {false, false}},
                  {kMarch4 + 1, {0, 0}, {false, false}},
                  {kMarch4 + 2, {5400, 0}, {false, true}}};
    return users;
}

TEST(UserChartPoints, StacksTheAccountsSignedInEachDayInTheirOrder) {
    const UserTimes users = TwoAccounts();
    const VantorTexts& texts = DefaultVantorTexts();
    const std::vector<ChartPoint> points = UserChartPoints(users, ChartPeriod::Day, texts);
    const struct {
        const char* label;
        std::vector<std::size_t> accounts;
        std::vector<double> hours;
        bool unknown;
    } bars[] = {
        {"2024-03-04", {0, 1}, {3900.0 / 3600, 0.5}, false},
        {"2024-03-05", {}, {}, false},
        // A time not known stacks its account with no height, and marks the bar.
        {"2024-03-06", {0, 1}, {1.5, 0}, true},
    };
    ASSERT_EQ(points.size(), std::size(bars));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        EXPECT_EQ(p.label, bars[i].label);
        std::vector<std::size_t> accounts;
        std::vector<double> hours;
        std::string tips;
        double sum = 0;
        for (const ChartSegment& s : p.segments) {
            accounts.push_back(s.account);
            hours.push_back(s.hours);
            sum += s.hours;
            const UserDayPoint& day = users.days[i];
            EXPECT_EQ(s.tip,
                      UserBarTip(users.accounts[s.account].name, day.day, day.seconds[s.account],
                                 day.unknown[s.account], ChartPeriod::Day, texts))
                << p.label;
            tips += (tips.empty() ? "" : "\n") + s.tip;
        }
        EXPECT_EQ(accounts, bars[i].accounts) << p.label;
        EXPECT_EQ(hours, bars[i].hours) << p.label;
        EXPECT_DOUBLE_EQ(p.hours, sum) << p.label;
        EXPECT_EQ(p.unknown, bars[i].unknown) << p.label;
        // The keys step onto the whole bar: its tip tells every account of it.
        EXPECT_EQ(p.tip, tips) << p.label;
    }
}

TEST(UserChartPoints, OneBarPerPeriodLabelledAsTheAwakeBars) {
    const UserTimes users = TwoAccounts();
    for (const ChartPeriod period : {ChartPeriod::Day, ChartPeriod::Week, ChartPeriod::Month}) {
        const std::vector<UserDayPoint> grouped = GroupUserDays(users.days, period);
        const std::vector<ChartPoint> points = UserChartPoints(users, period, DefaultVantorTexts());
        ASSERT_EQ(points.size(), grouped.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].label, PeriodLabel(grouped[i].day, period));
        }
    }
}

TEST(UserChartPoints, DaysShorterThanTheAccountsStackWhatTheyHold) {
    UserTimes users = TwoAccounts();
    users.days = {{kMarch4, {600}, {}}, {kMarch4 + 1, {}, {true}}, {kMarch4 + 2, {-5, 60}, {true}}};
    const std::vector<ChartPoint> points =
        UserChartPoints(users, ChartPeriod::Day, DefaultVantorTexts());
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(points[0].segments.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].hours, 600.0 / 3600);
    EXPECT_TRUE(points[1].segments.empty());
    // Nothing below zero reaches a bar.
    ASSERT_EQ(points[2].segments.size(), 2u);
    EXPECT_DOUBLE_EQ(points[2].segments[0].hours, 0);
    EXPECT_DOUBLE_EQ(points[2].hours, 60.0 / 3600);
    EXPECT_TRUE(points[2].unknown);
}

}  // namespace
