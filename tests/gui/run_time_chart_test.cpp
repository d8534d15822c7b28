/*
 * Checks the run time chart by laying it out in a shown window, asking its view and bars for their
 * rectangles, and comparing these with the scale and with the pixels of a grabbed picture. The
 * fixture owns one view at a fixed size; a test fills it with points, reads the geometry
 * afterwards, and only then grabs a picture or sends mouse, wheel and key events. Rectangles read
 * before a fill, a resize or a legend change no longer describe the chart, so the tests ask for
 * them again. Tooltips are shared by the whole application, which is why tests that leave one
 * showing hide it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <limits>

#include "mainwindow/run_time_chart_view.h"

namespace {

// Gives the hours 0, 0.5 up to 11.5 in a cycle of 24, so from 24 points on the highest value is
// 11.5. The dates run from the 10th to the 29th and then repeat, which keeps the day at two digits
// and the labels equally long.
std::vector<ChartPoint> ManyPoints(int count) {
    std::vector<ChartPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({(i % 24) / 2.0, "2024-03-" + std::to_string(10 + i % 20)});
    }
    return points;
}

// The literal pixel positions in the tests, such as 639, 399 and 630, rest on the 640 by 400 size
// set here. Picture and widget coordinates are used interchangeably, which holds at a device pixel
// ratio of 1.
class RunTimeChart : public ::testing::Test {
  protected:
    void SetUp() override {
        view.resize(640, 400);
        view.show();
        // A fatal failure in SetUp skips the test's body, so nothing is measured on a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void fill(std::vector<ChartPoint> points) { view.setPoints(std::move(points)); }
    RunTimeBars& bars() { return *view.Series1; }
    /// The chart as it is drawn.
    QImage picture() { return view.grab().toImage(); }

    RunTimeChartView view;
};

// Fractions are cut off, so 12.9 reads pixel 12. A position outside the image gives an invalid
// colour, which does not count as white.
bool IsWhite(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y)) == QColor(Qt::white);
}

/// Whether anything but white lies in the rectangle.
bool HasInk(const QImage& image, const QRectF& area) {
    // The rectangle grows outwards to whole pixels: 10.2 to 12.7 covers the pixels 10, 11 and 12.
    // It is then clipped to the image, and an area wholly outside leaves no pixels to visit, hence
    // no ink.
    const QRect pixels = area.toAlignedRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (!IsWhite(image, x, y)) return true;
        }
    }
    return false;
}

}  // namespace

// The tick count includes both ends, so the spacing is top / (ticks - 1): 8.5 gives 10 with 6
// ticks, a spacing of 2, and 10.1 gives 15 with 4 ticks, a spacing of 5. Zero, negative and NaN
// input share the fallback of 1 with 5 ticks.
TEST(NiceValueScale, RoundsTheTopAndTheTickSpacingOutToOneTwoOrFive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double highest;
        ValueScale scale;
    } cases[] = {
        {0, {1, 5}},           {-3, {1, 5}},   {nan, {1, 5}},     {0.2, {0.2, 5}},
        {1, {1, 6}},           {2.5, {3, 4}},  {3, {3, 4}},       {7, {8, 5}},
        {8.5, {10, 6}},        {10, {10, 6}},  {10.1, {15, 4}},   {23, {30, 4}},
        {47, {50, 6}},         {99, {100, 6}}, {123.4, {150, 4}}, {1234.5, {1500, 4}},
        {596523, {600000, 4}},  // the longest run time a 32-bit count of seconds holds
    };
    for (const auto& c : cases) {
        const ValueScale scale = NiceValueScale(c.highest);
        EXPECT_DOUBLE_EQ(scale.top, c.scale.top) << c.highest;
        EXPECT_EQ(scale.ticks, c.scale.ticks) << c.highest;
    }
}

// The labels carry just the decimals their spacing needs: 0.2 over four gaps steps by 0.05 and so
// has two, while large values stay plain digits without an exponent.
TEST_F(RunTimeChart, LabelsTheTicksOfTheValueAxisFromZeroUp) {
    const struct {
        double highest;
        QStringList labels;
    } cases[] = {
        {0, {"0", "0.25", "0.5", "0.75", "1"}},        {0.2, {"0", "0.05", "0.1", "0.15", "0.2"}},
        {8.5, {"0", "2", "4", "6", "8", "10"}},        {1234.5, {"0", "500", "1000", "1500"}},
        {596523, {"0", "200000", "400000", "600000"}},
    };
    for (const auto& c : cases) {
        fill({{c.highest, "2024-03-07"}});
        EXPECT_EQ(view.tickLabels(), c.labels) << c.highest;
    }
}

TEST_F(RunTimeChart, DrawsOneBarPerPointLeftToRightAtItsHeight) {
    // The last two points share a date and still get a bar each. The zero keeps its place in the
    // row, and the last value lies one second short of an hour.
    fill(
        {{3, "2024-03-07"}, {0, "2024-03-08"}, {8.5, "2024-03-09"}, {3599.0 / 3600, "2024-03-09"}});
    ASSERT_EQ(bars().points().size(), 4u);
    EXPECT_EQ(view.valueScale(), (ValueScale{10, 6}));
    // Dividing by 10 relies on the scale's top checked just above; the expected heights are the
    // hours times this factor.
    const double pixelsPerHour = view.plotArea().height() / 10;
    EXPECT_GT(pixelsPerHour, 0);
    EXPECT_NEAR(bars().barRect(0).height(), 3 * pixelsPerHour, 0.01);
    EXPECT_DOUBLE_EQ(bars().barRect(1).height(), 0);
    EXPECT_NEAR(bars().barRect(2).height(), 8.5 * pixelsPerHour, 0.01);
    EXPECT_NEAR(bars().barRect(3).height(), 3599.0 / 3600 * pixelsPerHour, 0.01);
    for (int i = 0; i < 4; ++i) {
        // The comparison is strict, so neighbouring bars need a gap between them. The first bar
        // has no left neighbour to compare with.
        if (i > 0) {
            EXPECT_GT(bars().barRect(i).left(), bars().barRect(i - 1).right()) << i;
        }
        EXPECT_DOUBLE_EQ(bars().barRect(i).bottom(), view.plotArea().bottom()) << i;
    }
    const QImage image = picture();
    EXPECT_FALSE(IsWhite(image, bars().barRect(2).center().x(), bars().barRect(2).center().y()));
    // Two bars without segments, next but one to each other, are told apart by colour.
    EXPECT_NE(image.pixelColor(bars().barRect(0).center().toPoint()),
              image.pixelColor(bars().barRect(2).center().toPoint()));
}

TEST_F(RunTimeChart, DrawsAWhiteAreaWithTheCaptionedValueAxisAndNoGridLines) {
    fill({{3, "2024-03-07"}, {8.5, "2024-03-08"}, {5, "2024-03-09"}});
    EXPECT_EQ(RunTimeChartView::valueAxisTitle(), QStringLiteral("(小时)"));
    const QImage image = picture();
    const QRectF plot = view.plotArea();
    // The corners and the room above the plot (where a title or a legend would be) are white.
    for (const QPoint corner : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 399), QPoint(639, 399)}) {
        EXPECT_TRUE(IsWhite(image, corner.x(), corner.y()));
    }
    // The 8 pixels just above the plot are left out because the top tick's label is centred on the
    // plot's upper edge and reaches above it.
    EXPECT_FALSE(HasInk(image, QRectF(0, 0, 640, plot.top() - 8)));
    // The axis line, a tick left of it at every label, the labels, and the caption further left.
    EXPECT_FALSE(IsWhite(image, plot.left(), plot.center().y()));
    const QFontMetrics metrics(view.font());
    const int ticks = view.valueScale().ticks;
    const double gapLeft = bars().barRect(0).right() + 2;  // between the first two bars
    for (int i = 0; i < ticks; ++i) {
        // Tick 0 lies on the plot's bottom and the last one on its top; with 6 ticks, tick 1 is a
        // fifth of the height up.
        const double y = plot.bottom() - plot.height() * i / (ticks - 1);
        EXPECT_FALSE(IsWhite(image, plot.left() - 3, y)) << "tick " << i;
        // The box begins where "10", the widest label of this scale, starts if it ends 5 pixels
        // left of the axis. It is one text line high and centred on the tick.
        EXPECT_TRUE(HasInk(image, QRectF(plot.left() - 5 - metrics.horizontalAdvance("10"),
                                         y - metrics.height() / 2.0, 10, metrics.height())))
            << "label " << i;
        // No grid line runs across the plot, between the bars or above them.
        EXPECT_TRUE(IsWhite(image, gapLeft, y - 1)) << "grid " << i;
        // Sampling one pixel above the tick keeps clear of the plot's lower edge at tick 0, where
        // a base line would look like a grid line.
        EXPECT_TRUE(IsWhite(image, plot.right() - 2, y - 1)) << "grid " << i;
    }
    EXPECT_TRUE(HasInk(image, QRectF(0, plot.top(), 30 + metrics.height(), plot.height())));
}

// Whole hours keep their minutes, as in "3 时0 分", while a value under an hour drops the hours, so
// 0 reads "0 分". Hours are not gathered into days: 1234.5 stays 1234 hours.
TEST_F(RunTimeChart, TipsNameTheBarUnderThePointer) {
    fill({{3, "2024-03-07"}, {0, "2024-03-08"}, {8.5, "2024-03-09"}, {1234.5, "2024-03-10"}});
    const struct {
        int bar;
        const char* tip;
    } cases[] = {
        {0, "2024-03-07 3 时0 分"}, {2, "2024-03-09 8 时30 分"}, {3, "2024-03-10 1234 时30 分"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bars().tipText(c.bar).toStdString(), c.tip);
        EXPECT_EQ(bars().barAt(bars().barRect(c.bar).center()), c.bar);
    }
    EXPECT_EQ(bars().tipText(1).toStdString(), "2024-03-08 0 分");
    // A bar of height 0 has nothing to point at; neither has the gap between two bars.
    EXPECT_EQ(bars().barAt(bars().barRect(1).center() - QPointF(0, 1)), -1);
    // The point is 2 pixels right of the bar and 1 above its foot, a height at which the bar
    // itself would be hit.
    EXPECT_EQ(bars().barAt(QPointF(bars().barRect(2).right() + 2, bars().barRect(2).bottom() - 1)),
              -1);

    QTest::mouseMove(&view, bars().barRect(2).center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2024-03-09 8 时30 分"));
    // The target is inside the plot but above the last bar, which fills only 1234.5 of 1500, about
    // 82 percent of the height. The tip was seen showing first, so its going away is a real
    // change.
    QTest::mouseMove(&view, view.plotArea().topRight().toPoint() + QPoint(-2, 2));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(RunTimeChart, EachFillReplacesAllBarsAndTheScale) {
    fill(ManyPoints(30));
    // Thirty points take in the whole cycle of values, so the highest is 11.5, reached at index
    // 23.
    EXPECT_EQ(view.valueScale(), NiceValueScale(11.5));
    fill({{1.5, "2024-04-01"}});
    ASSERT_EQ(bars().points().size(), 1u);
    EXPECT_EQ(bars().tipText(0), QStringLiteral("2024-04-01 1 时30 分"));
    EXPECT_EQ(view.valueScale(), NiceValueScale(1.5));
    // No points at all give the same scale as a highest value of 0, and the hit test then answers
    // -1.
    fill({});
    EXPECT_TRUE(bars().points().empty());
    EXPECT_EQ(view.valueScale(), (ValueScale{1, 5}));
    EXPECT_EQ(bars().barAt(view.plotArea().center()), -1);
    const QImage image = picture();
    // The left edge moves in by 2 pixels to leave out the axis line, and the bottom moves down by
    // 40 to take in the place of the date labels.
    EXPECT_FALSE(HasInk(image, view.plotArea().adjusted(2, 0, 0, 40)));
}

// Labels may turn upright and may skip bars, and both change the room they need. Lying flat, a
// label takes its width along the axis and a line's height below it; upright, the two swap.
TEST_F(RunTimeChart, KeepsDateLabelsWholeAndApartAtAnyCount) {
    const QFontMetrics metrics(view.font());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("2024-03-10"));
    for (int count : {3, 40, 400, 10000}) {
        fill(ManyPoints(count));
        const QRectF plot = view.plotArea();
        // Many bars scroll rather than shrink below a few pixels: the slot is the bars' own.
        const double slot = bars().slotWidth();
        const double labelExtent = bars().labelsUpright() ? metrics.height() : labelWidth;
        // Only one bar in labelStep() carries a date, so the distance between two drawn labels is
        // that many slots, and it must hold a whole label.
        EXPECT_GE(bars().labelStep() * slot, labelExtent) << count;
        const double below = view.rect().bottom() - plot.bottom();
        EXPECT_GE(below, bars().labelsUpright() ? labelWidth : metrics.height()) << count;
    }
    fill(ManyPoints(3));
    EXPECT_FALSE(bars().labelsUpright());
    EXPECT_EQ(bars().labelStep(), 1);
    fill(ManyPoints(10000));
    EXPECT_TRUE(bars().labelsUpright());
    EXPECT_GT(bars().labelStep(), 1);
}

// Up to some count the slots share the plot's width evenly; beyond it they stay at least 6 pixels
// wide and the scroll bar appears. 90 bars still fit at this window width, 1460 do not.
TEST_F(RunTimeChart, ScrollsAndZoomsWhenBarsWouldBeThin) {
    const QRectF plot = view.plotArea();
    const struct {
        int count;
        bool scrolls;
    } cases[] = {{40, false}, {90, false}, {1460, true}, {100000, true}};
    for (const auto& c : cases) {
        fill(ManyPoints(c.count));
        EXPECT_EQ(view.scrollBar()->isVisible(), c.scrolls) << c.count;
        EXPECT_GE(bars().slotWidth(), c.scrolls ? 6 : 0) << c.count;
        if (!c.scrolls) {
            // The plot is asked for again here because the rectangle taken at the start was laid
            // out without points.
            EXPECT_DOUBLE_EQ(bars().slotWidth(), view.plotArea().width() / c.count) << c.count;
            continue;
        }
        // The newest bars are in view; the chart stays above its scroll bar.
        EXPECT_EQ(view.scrollBar()->value(), view.scrollBar()->maximum()) << c.count;
        EXPECT_LE(bars().barRect(c.count - 1).right(), view.plotArea().right()) << c.count;
        EXPECT_GE(bars().barRect(c.count - 1).left(), view.plotArea().left()) << c.count;
        EXPECT_LE(view.rect().bottom() - view.scrollBar()->geometry().top(), 30) << c.count;
        EXPECT_GT(view.scrollBar()->geometry().top(), view.plotArea().bottom()) << c.count;
    }
    // Ctrl and the wheel zoom in and out; narrower than fits is not scrolled but fitted.
    fill(ManyPoints(90));
    // This width is the lower limit of the zoom, and the later steps are measured against it.
    const double fitted = bars().slotWidth();
    // An angle delta of 120 is one notch of a common wheel. With Ctrl held, one notch up widens
    // the slots by half.
    QWheelEvent in(plot.center(), view.mapToGlobal(plot.center()), {}, {0, 120}, Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &in);
    EXPECT_NEAR(bars().slotWidth(), fitted * 1.5, 0.01);
    EXPECT_TRUE(view.scrollBar()->isVisible());
    // Without Ctrl the wheel scrolls.
    const int before = view.scrollBar()->value();
    // The same notch without Ctrl lowers the scroll value, towards the older bars. This needs the
    // zoom before it, since at the fitted width there is nothing to scroll.
    QWheelEvent back(plot.center(), view.mapToGlobal(plot.center()), {}, {0, 120}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &back);
    EXPECT_LT(view.scrollBar()->value(), before);
    // The first press undoes the zoom and the second would go narrower than fitted, but is held
    // there. It leaves nothing behind either: the plus that follows arrives at 1.5 times the
    // fitted width.
    QTest::keyClick(&view, Qt::Key_Minus);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(bars().slotWidth(), fitted);
    EXPECT_FALSE(view.scrollBar()->isVisible());
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_NEAR(bars().slotWidth(), fitted * 1.5, 0.01);
}

// The steps build on one another, so their order matters. With no bar chosen yet, Left starts at
// the newest, 1459, and Right at the last bar stays on it. Home reaches bar 0, whose value is 0:
// the keys show a tip even where the pointer would find no bar.
TEST_F(RunTimeChart, ArrowKeysStepThroughTheBarsShowingTheirTip) {
    fill(ManyPoints(1460));
    view.setFocus();
    const struct {
        Qt::Key key;
        int bar;
    } steps[] = {{Qt::Key_Left, 1459},  {Qt::Key_Left, 1458}, {Qt::Key_Right, 1459},
                 {Qt::Key_Right, 1459}, {Qt::Key_Home, 0},    {Qt::Key_Right, 1},
                 {Qt::Key_End, 1459}};
    for (const auto& s : steps) {
        QTest::keyClick(&view, s.key);
        EXPECT_EQ(view.currentBar(), s.bar);
        // The bar is scrolled into view, and its tip shows.
        EXPECT_GE(bars().barRect(s.bar).left(), view.plotArea().left()) << s.bar;
        EXPECT_LE(bars().barRect(s.bar).right(), view.plotArea().right()) << s.bar;
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); })) << s.bar;
        // The tip of the step before may still be visible, so the text is what proves that it
        // moved on to this bar.
        EXPECT_EQ(QToolTip::text(), bars().tipText(s.bar)) << s.bar;
    }
    QToolTip::hideText();
}

// The points at index 1 and 2 both have 0 hours, and the flag alone makes one unknown. The fourth
// has 4 known hours and more that is not known.
TEST_F(RunTimeChart, MarksUnknownBarsAndTellsTheirTip) {
    ChartPoint unknown{0, "2024-03-13"};
    unknown.unknown = true;
    unknown.tip = "2024-03-13 \xCA\xB1\xB3\xA4\xCE\xB4\xD6\xAA";  // "时长未知"
    ChartPoint zero{0, "2024-03-14"};
    zero.tip = "2024-03-14 0 \xB7\xD6";  // "0 分"
    ChartPoint partly{4, "2024-03-15"};
    partly.unknown = true;
    // The highest value is 9.5, so the scale ends at 10. The fourth bar's known part reaches 40
    // percent of the height and its cap goes on to 52.5 percent.
    fill({{9.5, "2024-03-12"}, unknown, zero, partly});
    const QImage image = picture();
    const QRectF plot = view.plotArea();
    const QRectF column = bars().hitRect(1);
    // A hatched cap an eighth of the plot high, which the pointer finds, not a column to the
    // top that would read as the scale's top; a day of no use is flat.
    EXPECT_DOUBLE_EQ(column.height(), plot.height() / 8);
    EXPECT_DOUBLE_EQ(column.bottom(), plot.bottom());
    EXPECT_TRUE(HasInk(image, column));
    // The box stops 2 pixels short of the plot's top and of the cap, so that their edges do not
    // count as ink.
    EXPECT_FALSE(HasInk(image, QRectF(column.left(), plot.top() + 2, column.width(),
                                      column.top() - plot.top() - 4)));
    // Raising the top by the plot's height turns the flat rectangle into the whole column above
    // that day; the last 2 pixels at its foot are left out.
    EXPECT_FALSE(HasInk(image, bars().hitRect(2).adjusted(0, -plot.height(), 0, -2)));
    // Just inside the corner is enough: the whole rectangle of the cap answers to the pointer,
    // whether or not a line of the hatching passes there.
    EXPECT_EQ(bars().barAt(column.topLeft() + QPointF(1, 2)), 1);
    // Above a known part the cap starts where the bar ends.
    const QRectF known = bars().barRect(3), cap = bars().unknownRect(3);
    EXPECT_DOUBLE_EQ(cap.bottom(), known.top());
    EXPECT_DOUBLE_EQ(cap.height(), plot.height() / 8);
    EXPECT_FALSE(HasInk(
        image, QRectF(known.left(), plot.top() + 2, known.width(), cap.top() - plot.top() - 4)));
    EXPECT_EQ(bars().tipText(1), QStringLiteral("2024-03-13 时长未知"));
    EXPECT_EQ(bars().tipText(2), QStringLiteral("2024-03-14 0 分"));
}

// At 400 pixels of height every tick has its label. At 130 the ticks stay but only one in
// tickLabelStep() is labelled: on the scale to 15 with ticks 5 apart, a step of 2 would leave 0
// and 10.
TEST_F(RunTimeChart, AShortChartThinsItsTickLabelsAndKeepsItsCaptionWhole) {
    fill(ManyPoints(30));
    EXPECT_EQ(view.tickLabelStep(), 1);
    view.resize(640, 130);
    EXPECT_GT(view.tickLabelStep(), 1);
    const QImage image = picture();
    const QFontMetrics metrics(view.font());
    // Thinned labels keep apart: one label height between two drawn.
    const QRectF plot = view.plotArea();
    // The height of one gap times the step is the distance between two drawn labels.
    const double spacing = plot.height() / (view.valueScale().ticks - 1) * view.tickLabelStep();
    EXPECT_GE(spacing, metrics.height());
    // The caption reads whole upwards, even where it is longer than the axis.
    QFont bold = view.font();
    bold.setBold(true);
    const int length = QFontMetrics(bold).horizontalAdvance(RunTimeChartView::valueAxisTitle());
    // These starting values are outside the image on purpose: if no row has ink, the length below
    // comes out negative and the check fails.
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // The caption runs upwards in a column that starts at x = 30 and is one bold line wide, so
        // the rows with ink span its length.
        if (HasInk(image, QRectF(30, y, QFontMetrics(bold).height(), 1))) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The inked rows number bottom - top + 1, so adding 3 allows the ink to be 2 pixels shorter
    // than the advance width, which includes the space beside the glyphs.
    EXPECT_GE(bottom - top + 3, length);
    // Ink on the first or last row of the picture would mean that the caption runs into the edge.
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, image.height() - 1);
}

namespace {

// Makes the bar's hours the sum of its segments and its tip their tips, one per line: 2 and 1
// hours with "alice 4" and "bob 4" give 3 hours and "alice 4\nbob 4". The segments are moved into
// the point last, after the loop has read them.
ChartPoint Stacked(const char* label, std::vector<ChartSegment> segments) {
    ChartPoint point{0, label};
    for (const ChartSegment& s : segments) {
        point.hours += s.hours;
        point.tip += (point.tip.empty() ? "" : "\n") + s.tip;
    }
    point.segments = std::move(segments);
    return point;
}

}  // namespace

TEST_F(RunTimeChart, StacksEachAccountInItsColourWithItsTip) {
    // alice is account 0, bob 1, carol 2; bob stands on alice, then alone, then on carol.
    fill({Stacked("2024-03-04", {{0, 2, "alice 4"}, {1, 1, "bob 4"}}),
          Stacked("2024-03-05", {{1, 3, "bob 5"}}),
          Stacked("2024-03-06", {{2, 1.5, "carol 6"}, {1, 0.5, "bob 6"}, {0, 4, "alice 6"}})});
    const QRectF plot = view.plotArea();
    const double pixelsPerHour = plot.height() / view.valueScale().top;
    for (int i = 0; i < 3; ++i) {
        const std::vector<ChartSegment>& segments = bars().points()[i].segments;
        // Segments are listed from the bottom up. This edge climbs from one to the next, so a gap
        // or an overlap shows at the segment where it occurs.
        double below = plot.bottom();
        for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
            const QRectF rect = bars().segmentRect(i, s);
            EXPECT_NEAR(rect.bottom(), below, 0.01) << i << ' ' << s;
            EXPECT_NEAR(rect.height(), segments[s].hours * pixelsPerHour, 0.01) << i << ' ' << s;
            EXPECT_EQ(bars().segmentAt(i, rect.center()), s) << i << ' ' << s;
            EXPECT_EQ(bars().tipText(i, s).toStdString(), segments[s].tip) << i << ' ' << s;
            below = rect.top();
        }
        // After the last segment the edge has to meet the top of the whole bar, so the parts add
        // up to the bar's own height.
        EXPECT_NEAR(below, bars().barRect(i).top(), 0.01) << i;
    }
    // The same place on a segment's face shows its account's colour in any bar.
    const QImage image = picture();
    // Samples every segment at 55 percent of its width and half its height, so that shading across
    // a bar cannot make two segments of one account differ.
    const auto colourOf = [&](int bar, int segment) {
        const QRectF rect = bars().segmentRect(bar, segment);
        return image.pixelColor(
            QPointF(rect.left() + rect.width() * 0.55, rect.center().y()).toPoint());
    };
    // alice is the lowest segment of the first bar and the highest of the third, so equal colours
    // show that the account number decides, not the place in the stack.
    EXPECT_EQ(colourOf(0, 0), colourOf(2, 2));  // alice
    EXPECT_EQ(colourOf(0, 1), colourOf(1, 0));  // bob
    EXPECT_EQ(colourOf(0, 1), colourOf(2, 1));
    EXPECT_NE(colourOf(0, 0), colourOf(0, 1));
    EXPECT_NE(colourOf(2, 0), colourOf(2, 1));
    EXPECT_NE(colourOf(2, 0), colourOf(2, 2));

    // The pointer gives the tip of the segment under it; the keys the whole bar's.
    QTest::mouseMove(&view, bars().segmentRect(2, 1).center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("bob 6"));
    QTest::mouseMove(&view, bars().segmentRect(0, 0).center().toPoint());
    // A tip is already showing from the move before, so this waits for the new text and not just
    // for visibility.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("alice 4"); }));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QToolTip::text() == QStringLiteral("alice 4\nbob 4"); }));
    QToolTip::hideText();
}

TEST_F(RunTimeChart, ALegendNamesEachAccountBesideASwatchOfItsColour) {
    fill({Stacked("2024-03-04", {{0, 2, "a"}, {1, 1, "b"}})});
    // Taken before the legend is set, as the measure for the plot's place with it and after it is
    // removed.
    const double plainTop = view.plotArea().top();
    const QStringList names = {QStringLiteral("alice"), QStringLiteral("bob"),
                               QStringLiteral("张")};
    view.setLegend(names);
    EXPECT_EQ(view.legend(), names);
    const QImage image = picture();
    for (int i = 0; i < names.size(); ++i) {
        const QRectF swatch = view.legendSwatch(i);
        ASSERT_FALSE(swatch.isEmpty()) << i;
        EXPECT_EQ(view.legendText(i), names[i]) << i;
        // The legend's position is the account number: the name at index i describes the segments
        // of account i.
        EXPECT_EQ(image.pixelColor(swatch.center().toPoint()), RunTimeBars::accountColour(i)) << i;
        if (i > 0) {
            EXPECT_GT(swatch.left(), view.legendSwatch(i - 1).right()) << i;
        }
        // Its name is written to the right of it, above the plot.
        EXPECT_TRUE(HasInk(image, QRectF(swatch.right() + 6, swatch.top(), 6, swatch.height())))
            << i;
        // Half a text line is added below the swatch because the name beside it can reach lower
        // than the swatch does.
        EXPECT_LT(swatch.bottom() + view.fontMetrics().height() / 2, view.plotArea().top()) << i;
    }
    // The legend finds its room above the plot and leaves the rest to it.
    EXPECT_GE(view.plotArea().top(), plainTop);
    EXPECT_GT(view.plotArea().height(), 200);
    // Twelve colours, none like another, before they come round again.
    for (std::size_t a = 0; a < 12; ++a) {
        for (std::size_t b = a + 1; b < 12; ++b) {
            EXPECT_NE(RunTimeBars::accountColour(a), RunTimeBars::accountColour(b)) << a << b;
        }
    }
    // An empty list removes the legend and gives its room back, so the plot's top returns to where
    // it was.
    view.setLegend({});
    EXPECT_TRUE(view.legendSwatch(0).isEmpty());
    EXPECT_DOUBLE_EQ(view.plotArea().top(), plainTop);
}

// 401 names cannot all have a place. Those left out have an empty swatch, and the 300-letter name
// comes last, at index 400.
TEST_F(RunTimeChart, ALegendOfManyAccountsKeepsTheChartsRoom) {
    QStringList names;
    for (int i = 0; i < 400; ++i) names.push_back(QStringLiteral("user%1").arg(i));
    names.push_back(QString(300, QLatin1Char('x')));
    view.setLegend(names);
    fill({Stacked("2024-03-04", {{0, 2, "a"}})});
    EXPECT_FALSE(view.legendSwatch(0).isEmpty());
    EXPECT_TRUE(view.legendSwatch(400).isEmpty());
    // Counts the entries shown from the front. The loop ends at index 400 at the latest, since
    // that swatch was just found empty.
    int shown = 0;
    while (!view.legendSwatch(shown).isEmpty()) ++shown;
    EXPECT_GT(shown, 3);
    // Its rows stand above the top tick's label, and the plot keeps most of the height.
    EXPECT_LT(view.legendSwatch(shown - 1).bottom() + view.fontMetrics().height() / 2,
              view.plotArea().top());
    EXPECT_GT(view.plotArea().height(), 200);

    // A name wider than the chart is cut to its row.
    view.setLegend({QString(300, QLatin1Char('x'))});
    const QImage image = picture();
    EXPECT_FALSE(view.legendSwatch(0).isEmpty());
    // The character 0x2026 is the ellipsis that ends a shortened name.
    EXPECT_TRUE(view.legendText(0).endsWith(QChar(0x2026))) << view.legendText(0).toStdString();
    // The last 10 of the 640 columns stay white, so the shortened name ends before the window's
    // edge.
    EXPECT_FALSE(HasInk(image, QRectF(630, 0, 10, view.plotArea().top() - 10)));
}
