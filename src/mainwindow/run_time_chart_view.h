#pragma once

#include <QChartView>
#include <vector>

#include "mainwindow/run_time_bars.h"
#include "refresh/chart_points.h"

class QValueAxis;

/// The run-time chart: a white chart without legend, title or grid lines, a value axis titled
/// "(小时)" that scales itself to the bars, and the bars with their date labels along the
/// bottom.
class RunTimeChartView : public QChartView {
    Q_OBJECT

  public:
    explicit RunTimeChartView(QWidget* parent = nullptr);

    /// Replaces every bar with one per point, the first at the left.
    void setPoints(std::vector<ChartPoint> points);

    QValueAxis* valueAxis() const { return axisY_; }
    RunTimeBars* Series1 = nullptr;  ///< the bars, the chart's one series

  private:
    void placeBars();

    QValueAxis* axisY_ = nullptr;
};
