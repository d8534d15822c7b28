#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <vector>

#include "refresh/chart_points.h"

class QPainter;

/// The bars of the run-time chart with their date labels: bar i fills the middle of slot i of
/// n equal slots of the plot area from left to right, its height its hours on a value scale
/// from 0 to the scale's top. Each bar takes the palette colour of its position with a cylinder
/// shading; a bar of segments stacks them from the bottom up, each in its account's colour,
/// and each segment has its own tip. Labels lie flat under the bars while they fit, otherwise they
/// are turned upright and only every step-th is drawn so that none overlap. A bar's tip is its
/// label, a blank and its value, or the tip its point brings. A bar whose run time is partly
/// unknown carries a hatched cap above its known part, an eighth of the plot high at most: it tells
/// that the time ran on, never a value it does not know.
///
/// Drawn in one pass over the bars a repaint exposes, so that a fill and a repaint of 10,000
/// bars stay quick.
class RunTimeBars {
  public:
    /// The colour of the account at place account: a fixed palette of distinct colours, cycled.
    static QColor accountColour(std::size_t account);

    /// Replaces every bar.
    void setPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& points() const { return points_; }

    /// Where to draw: plot is the plot area in the chart's coordinates, as wide as every bar
    /// needs (wider than the view when it scrolls); valueTop is the value at the plot's top edge.
    /// Labels of bars scrolled partly left of visibleLeft, under the value axis, are not drawn.
    void setGeometry(const QRectF& plot, double valueTop, double visibleLeft);
    void setLabelFont(const QFont& font);

    /// Room the labels need below a plot area of the given width.
    int labelRoom(double plotWidth) const;
    /// True when the labels are turned upright.
    bool labelsUpright() const;
    /// Every how many bars a label is drawn: 1 while each fits.
    int labelStep() const;

    /// The width of each bar's slot.
    double slotWidth() const { return slotWidth(plot_.width()); }
    /// The rectangle of bar i.
    QRectF barRect(int i) const;
    /// The rectangle of segment s of bar i, within the bar's.
    QRectF segmentRect(int i, int segment) const;
    /// The segment of bar i under pos, or -1.
    int segmentAt(int i, const QPointF& pos) const;
    /// The hatched cap of an unknown bar i, on top of its rectangle and below the plot's top;
    /// empty for a bar whose time is known.
    QRectF unknownRect(int i) const;
    /// Where bar i can be pointed at: its rectangle, with its cap where it has one.
    QRectF hitRect(int i) const;
    /// The bar under pos, or -1.
    int barAt(const QPointF& pos) const;
    /// The tip of bar i: its point's tip, else its label, a blank and its value; with a segment
    /// (not -1), that segment's tip.
    QString tipText(int i, int segment = -1) const;

    /// Draws the bars and labels that reach into exposed.
    void paint(QPainter& painter, const QRectF& exposed) const;

  private:
    double slotWidth(double plotWidth) const;
    /// The part of bar from below to below + hours, cut at the bar's top.
    QRectF stackedRect(const QRectF& bar, double below, double hours) const;
    bool labelsUpright(double plotWidth) const;
    int labelWidth() const;
    void paintBars(QPainter& painter, const QRectF& exposed) const;
    void paintLabels(QPainter& painter, const QRectF& exposed) const;

    std::vector<ChartPoint> points_;
    QRectF plot_;
    double valueTop_ = 1;
    double visibleLeft_ = 0;
    QFont labelFont_;
};
