#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <vector>

#include "refresh/chart_points.h"

/// The bars of the run-time chart with their date labels, drawn as one item over the chart's
/// plot area: bar i fills the middle of slot i of n equal slots from left to right, its height
/// its hours on a value scale from 0 to the axis top. Each bar takes the palette colour of its
/// position with a cylinder shading. Labels lie flat under the bars while they fit, otherwise
/// they are turned upright and only every step-th is drawn so that none overlap. Hovering a bar
/// shows its label, a blank and its value.
///
/// One item rather than a graphics item per bar keeps a fill and a repaint of 10,000 bars quick.
class RunTimeBars : public QGraphicsItem {
  public:
    explicit RunTimeBars(QGraphicsItem* parent = nullptr);

    /// Replaces every bar.
    void setPoints(std::vector<ChartPoint> points);
    const std::vector<ChartPoint>& points() const { return points_; }

    /// Where to draw: plot is the plot area, bounds the whole chart, both in parent
    /// coordinates; valueTop is the value at the plot's top edge.
    void setGeometry(const QRectF& plot, const QRectF& bounds, double valueTop);
    void setLabelFont(const QFont& font);

    /// Room the labels need below the plot area for the present plot width.
    int labelRoom() const;
    /// True when the labels are turned upright.
    bool labelsUpright() const;
    /// Every how many bars a label is drawn: 1 while each fits.
    int labelStep() const;

    /// The rectangle of bar i in item coordinates.
    QRectF barRect(int i) const;
    /// The bar under pos, or -1.
    int barAt(const QPointF& pos) const;
    /// The tip of bar i: its label, a blank and its value.
    QString tipText(int i) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

  private:
    double slotWidth() const;
    int labelWidth() const;
    void paintBars(QPainter* painter, const QRectF& exposed) const;
    void paintLabels(QPainter* painter, const QRectF& exposed) const;

    std::vector<ChartPoint> points_;
    QRectF plot_, bounds_;
    double valueTop_ = 1;
    QFont labelFont_;
};
