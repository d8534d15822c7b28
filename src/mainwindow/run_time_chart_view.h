#pragma once

#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "mainwindow/run_time_bars.h"
#include "refresh/chart_points.h"

/// The value scale of the chart: from 0 at the bottom to top, marked by `ticks` evenly spaced
/// ticks, the first at 0 and the last at top.
struct ValueScale {
    double top = 1;
    int ticks = 5;
    bool operator==(const ValueScale&) const = default;
};

/// The scale for bars up to highest hours: the top and the tick spacing rounded out to 1, 2 or
/// 5 times a power of ten, aiming at five ticks (8.5 gives 0 to 10 in steps of 2; 10.1 gives 0
/// to 15 in steps of 5). Nothing above 0 gives 0 to 1 in quarters.
ValueScale NiceValueScale(double highest);

/// The run-time chart: on a white area without legend, title or grid lines, a value axis on the
/// left titled "(小时)" with its ticks and their labels, scaled to the bars, and the bars with
/// their date labels along the bottom. Hovering a bar shows its tip.
class RunTimeChartView : public QWidget {
    Q_OBJECT

  public:
    explicit RunTimeChartView(QWidget* parent = nullptr);

    /// Replaces every bar with one per point, the first at the left.
    void setPoints(std::vector<ChartPoint> points);

    const ValueScale& valueScale() const { return scale_; }
    /// The value axis's labels, bottom to top.
    QStringList tickLabels() const;
    /// The value axis's caption.
    static QString valueAxisTitle();
    /// Where the bars stand, in widget coordinates: the value axis along its left edge, the
    /// date labels below it.
    QRectF plotArea() const { return plot_; }

    const std::unique_ptr<RunTimeBars> Series1;  ///< the bars, the chart's one series

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    /// Places the plot area for the present size, font, scale and bars.
    void layoutChart();
    void paintValueAxis(QPainter& painter) const;
    QFont titleFont() const;

    ValueScale scale_;
    QRectF plot_;
};
