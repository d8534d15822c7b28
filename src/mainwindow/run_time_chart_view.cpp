#include "mainwindow/run_time_chart_view.h"

#include <QChart>
#include <QValueAxis>
#include <algorithm>

RunTimeChartView::RunTimeChartView(QWidget* parent) : QChartView(new QChart, parent) {
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);

    // The bottom axis only draws the base line; the bars' own item writes the date labels,
    // thinned and turned as the room asks.
    auto* axisX = new QValueAxis;
    axisX->setLabelsVisible(false);
    axisX->setGridLineVisible(false);
    axisX->setMinorGridLineVisible(false);
    axisX->setTickCount(2);
    axisY_ = new QValueAxis;
    axisY_->setTitleText(QStringLiteral("(小时)"));
    axisY_->setGridLineVisible(false);
    axisY_->setMinorGridLineVisible(false);
    axisY_->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);

    Series1 = new RunTimeBars(chart);
    Series1->setZValue(10);
    setRenderHint(QPainter::Antialiasing);
    connect(chart, &QChart::plotAreaChanged, this, &RunTimeChartView::placeBars);
    setPoints({});
}

void RunTimeChartView::setPoints(std::vector<ChartPoint> points) {
    double top = 0;
    for (const ChartPoint& p : points) top = std::max(top, p.hours);
    if (top > 0) {
        axisY_->setRange(0, top);
        axisY_->applyNiceNumbers();
    } else {
        axisY_->setRange(0, 1);
    }
    Series1->setPoints(std::move(points));
    placeBars();
}

void RunTimeChartView::placeBars() {
    QChart* c = chart();
    Series1->setLabelFont(font());
    Series1->setGeometry(c->plotArea(), c->rect(), axisY_->max());
    QMargins margins = c->margins();
    if (margins.bottom() != Series1->labelRoom()) {
        margins.setBottom(Series1->labelRoom());
        c->setMargins(margins);
    }
}
