/*
 * Drives the chart switch as a user would, through its chooser, and checks which of its two charts
 * is in front and what that chart holds. One history is set first, and each choice then shows it
 * by another period, per account or as awake days. The expected labels of the per-user views come
 * from UserChartPoints, so the loop proves that the widget shows that function's result, and the
 * checks after it pin single bars. Setting an empty history last must empty the per-user chart
 * while it is shown.
 */
#include "mainwindow/chart_view_switch.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "mainwindow/display_text.h"
#include "mainwindow/run_time_chart_view.h"
#include "refresh/user_chart_points.h"

namespace {

// Counted in days from 1970-01-01.
constexpr int64_t kMarch4 = 19786;  // 2024-03-04, a Monday

// alice and 张 over two days of March and one of April.
UserTimes TwoAccounts() {
    UserTimes users;
    // Names are CP936 bytes, D5 C5 being 张; the legend shows them decoded. The two lists of each
    // day below follow this order.
    users.accounts = {{"alice"}, {"\xD5\xC5"}};
    users.days = {{kMarch4, {3600 + 300, 1800}, {false, false}},
                  {kMarch4 + 1, {0, 2400}, {false, true}},
                  {kMarch4 + 28, {600, 0}, {false, false}}};
    return users;
}

// Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by hand.
// The view's value doubles as the item's index.
void Choose(ChartViewSwitch& chart, ChartViewSwitch::View view) {
    chart.chooser()->setCurrentIndex(view);
    emit chart.chooser()->activated(view);
}

std::vector<std::string> Labels(const RunTimeChartView& view) {
    std::vector<std::string> labels;
    for (const ChartPoint& p : view.Series1->points()) labels.push_back(p.label);
    return labels;
}

}  // namespace

TEST(ChartViewSwitch, PerUserViewsStackEachAccountsDaysWeeksOrMonthsUnderALegend) {
    const VantorTexts& texts = DefaultVantorTexts();
    ChartViewSwitch chart(new RunTimeChartView, texts);
    const UserTimes users = TwoAccounts();
    chart.setHistory({}, {{kMarch4, 7200, false}}, users);
    const struct {
        ChartViewSwitch::View view;
        const char* item;
        ChartPeriod period;
    } cases[] = {
        {ChartViewSwitch::UsersPerDay, "按用户（日）", ChartPeriod::Day},
        {ChartViewSwitch::UsersPerWeek, "按用户（周）", ChartPeriod::Week},
        {ChartViewSwitch::UsersPerMonth, "按用户（月）", ChartPeriod::Month},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chart.chooser()->itemText(c.view), QString::fromUtf8(c.item));
        Choose(chart, c.view);
        EXPECT_EQ(chart.view(), c.view);
        EXPECT_EQ(chart.currentWidget(), chart.userChart()) << c.item;
        EXPECT_EQ(chart.userChart()->legend(), QStringList({"alice", QStringLiteral("张")}));
        std::vector<std::string> labels;
        for (const ChartPoint& p : UserChartPoints(users, c.period, texts)) {
            labels.push_back(p.label);
        }
        EXPECT_EQ(Labels(*chart.userChart()), labels) << c.item;
    }

    Choose(chart, ChartViewSwitch::UsersPerDay);
    const RunTimeBars& bars = *chart.userChart()->Series1;
    ASSERT_EQ(bars.points().size(), 3u);
    EXPECT_EQ(bars.points()[0].label, "2024-03-04");
    ASSERT_EQ(bars.points()[0].segments.size(), 2u);
    EXPECT_EQ(bars.tipText(0, 1),
              FromCp936(UserBarTip("\xD5\xC5", kMarch4, 1800, false, ChartPeriod::Day, texts)));
    // alice has 0 seconds on March 5 and gets no segment, so a segment's position is not its
    // account's index: segment 0 belongs to account 1.
    ASSERT_EQ(bars.points()[1].segments.size(), 1u);
    EXPECT_EQ(bars.points()[1].segments[0].account, 1u);
    // The day's one true flag, the second account's, marks the whole bar.
    EXPECT_TRUE(bars.points()[1].unknown);

    // The awake days keep their chart, without a legend.
    Choose(chart, ChartViewSwitch::PerDay);
    EXPECT_EQ(chart.currentWidget(), chart.periodChart());
    EXPECT_EQ(Labels(*chart.periodChart()), std::vector<std::string>{"2024-03-04"});
    EXPECT_TRUE(chart.periodChart()->legend().isEmpty());

    // The next Refresh replaces the accounts, whichever view is shown.
    Choose(chart, ChartViewSwitch::UsersPerWeek);
    chart.setHistory({}, {}, {});
    EXPECT_TRUE(chart.userChart()->legend().isEmpty());
    EXPECT_TRUE(chart.userChart()->Series1->points().empty());
}
