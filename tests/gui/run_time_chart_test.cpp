#include <gtest/gtest.h>

#include <QChart>
#include <QFontMetrics>
#include <QLegend>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include "mainwindow/run_time_chart_view.h"

namespace {

std::vector<ChartPoint> ManyPoints(int count) {
    std::vector<ChartPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({(i % 24) / 2.0, "2024-03-" + std::to_string(10 + i % 20)});
    }
    return points;
}

class RunTimeChart : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(640, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void fill(std::vector<ChartPoint> points) {
        view.setPoints(std::move(points));
        QCoreApplication::processEvents();  // the chart lays out its plot area
    }
    RunTimeBars& bars() { return *view.Series1; }

    RunTimeChartView view;
};

}  // namespace

TEST_F(RunTimeChart, DrawsOneBarPerPointLeftToRightAtItsHeight) {
    fill(
        {{3, "2024-03-07"}, {0, "2024-03-08"}, {8.5, "2024-03-09"}, {3599.0 / 3600, "2024-03-09"}});
    ASSERT_EQ(bars().points().size(), 4u);
    const double pixelsPerHour = bars().barRect(0).height() / 3;
    EXPECT_GT(pixelsPerHour, 0);
    EXPECT_DOUBLE_EQ(bars().barRect(1).height(), 0);
    EXPECT_NEAR(bars().barRect(2).height(), 8.5 * pixelsPerHour, 0.01);
    EXPECT_NEAR(bars().barRect(3).height(), 3599.0 / 3600 * pixelsPerHour, 0.01);
    for (int i = 1; i < 4; ++i) {
        EXPECT_GT(bars().barRect(i).left(), bars().barRect(i - 1).right()) << i;
        EXPECT_DOUBLE_EQ(bars().barRect(i).bottom(), bars().barRect(0).bottom()) << i;
    }
    EXPECT_GE(view.valueAxis()->max(), 8.5);
    EXPECT_EQ(view.valueAxis()->min(), 0);
}

TEST_F(RunTimeChart, TipsNameTheBarUnderThePointer) {
    fill({{3, "2024-03-07"}, {0, "2024-03-08"}, {8.5, "2024-03-09"}, {1234.5, "2024-03-10"}});
    const struct {
        int bar;
        const char* tip;
    } cases[] = {{0, "2024-03-07 3"}, {2, "2024-03-09 8.5"}, {3, "2024-03-10 1,234.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bars().tipText(c.bar).toStdString(), c.tip);
        EXPECT_EQ(bars().barAt(bars().barRect(c.bar).center()), c.bar);
    }
    // A bar of height 0 has nothing to point at; neither has the gap between two bars.
    EXPECT_EQ(bars().barAt(bars().barRect(1).center() - QPointF(0, 1)), -1);
    EXPECT_EQ(bars().barAt(QPointF(bars().barRect(2).right() + 2, bars().barRect(2).bottom() - 1)),
              -1);

    const QPoint onBar = view.mapFromScene(bars().mapToScene(bars().barRect(2).center()));
    QTest::mouseMove(view.viewport(), onBar);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2024-03-09 8.5"));
}

TEST_F(RunTimeChart, EachFillReplacesAllBars) {
    fill(ManyPoints(30));
    fill({{1.5, "2024-04-01"}});
    ASSERT_EQ(bars().points().size(), 1u);
    EXPECT_EQ(bars().tipText(0), QStringLiteral("2024-04-01 1.5"));
    fill({});
    EXPECT_TRUE(bars().points().empty());
    EXPECT_EQ(bars().barAt(view.chart()->plotArea().center()), -1);
}

TEST_F(RunTimeChart, ShowsNoLegendTitleOrGridAndTitlesTheValueAxis) {
    fill(ManyPoints(5));
    EXPECT_FALSE(view.chart()->legend()->isVisible());
    EXPECT_TRUE(view.chart()->title().isEmpty());
    EXPECT_EQ(view.valueAxis()->titleText(), QStringLiteral("(小时)"));
    for (QAbstractAxis* axis : view.chart()->axes()) {
        EXPECT_FALSE(axis->isGridLineVisible());
        EXPECT_FALSE(axis->isMinorGridLineVisible());
    }
}

TEST_F(RunTimeChart, KeepsDateLabelsWholeAndApartAtAnyCount) {
    const QFontMetrics metrics(view.font());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("2024-03-10"));
    for (int count : {3, 40, 400, 10000}) {
        fill(ManyPoints(count));
        const QRectF plot = view.chart()->plotArea();
        const double slot = plot.width() / count;
        const double labelExtent = bars().labelsUpright() ? metrics.height() : labelWidth;
        EXPECT_GE(bars().labelStep() * slot, labelExtent) << count;
        const double below = view.chart()->rect().bottom() - plot.bottom();
        EXPECT_GE(below, bars().labelsUpright() ? labelWidth : metrics.height()) << count;
    }
    fill(ManyPoints(3));
    EXPECT_FALSE(bars().labelsUpright());
    EXPECT_EQ(bars().labelStep(), 1);
    fill(ManyPoints(10000));
    EXPECT_TRUE(bars().labelsUpright());
    EXPECT_GT(bars().labelStep(), 1);
}
