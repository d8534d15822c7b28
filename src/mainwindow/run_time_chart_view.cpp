#include "mainwindow/run_time_chart_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kEdge = 29;         // white room above and right of the chart
constexpr int kCaptionLeft = 30;  // where the axis caption starts
constexpr int kBottomEdge = 9;    // white room below the date labels
constexpr int kCaptionGap = 8;    // between the axis caption and the widest tick label
constexpr int kTickLength = 5;    // left of the axis line; the tick labels end where it starts
constexpr int kAimedTicks = 5;    // the nice scale aims at this many ticks
const QColor kAxisColour(0xd6, 0xd6, 0xd6);
const QColor kAxisTextColour(0x40, 0x40, 0x44);

/// x rounded out to 1, 2 or 5 times a power of ten: up to the next one when rounding up,
/// otherwise to the nearest by the thresholds 1.5, 3 and 7.
double NiceNumber(double x, bool roundUp) {
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double q = x / power;
    double nice;
    if (roundUp) {
        nice = q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10;
    } else {
        nice = q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10;
    }
    return nice * power;
}

}  // namespace

ValueScale NiceValueScale(double highest) {
    if (!(highest > 0) || !std::isfinite(highest)) return {};
    const double range = NiceNumber(highest, true);
    const double step = NiceNumber(range / (kAimedTicks - 1), false);
    const double steps = std::ceil(highest / step);
    return {steps * step, static_cast<int>(steps) + 1};
}

RunTimeChartView::RunTimeChartView(QWidget* parent)
    : QWidget(parent), Series1(std::make_unique<RunTimeBars>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setPoints({});
}

void RunTimeChartView::setPoints(std::vector<ChartPoint> points) {
    double highest = 0;
    for (const ChartPoint& p : points) highest = std::max(highest, p.hours);
    scale_ = NiceValueScale(highest);
    Series1->setPoints(std::move(points));
    layoutChart();
    update();
}

QStringList RunTimeChartView::tickLabels() const {
    QStringList labels;
    for (int i = 0; i < scale_.ticks; ++i) {
        labels.push_back(QString::asprintf("%g", scale_.top * i / (scale_.ticks - 1)));
    }
    return labels;
}

QString RunTimeChartView::valueAxisTitle() { return QStringLiteral("(小时)"); }

QFont RunTimeChartView::titleFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

void RunTimeChartView::layoutChart() {
    const QFontMetrics metrics(font());
    int labelsWidth = 0;
    for (const QString& label : tickLabels()) {
        labelsWidth = std::max(labelsWidth, metrics.horizontalAdvance(label));
    }
    const int left =
        kCaptionLeft + QFontMetrics(titleFont()).height() + kCaptionGap + labelsWidth + kTickLength;
    const int right = std::max(left, width() - kEdge);
    // Half a label above the top tick and below the bottom one, so that neither label is cut.
    const int halfLabel = metrics.height() / 2 + 1;
    Series1->setLabelFont(font());
    const int top = kEdge + halfLabel;
    const int bottom = height() - kBottomEdge - Series1->labelRoom(right - left) - halfLabel;
    plot_ = QRectF(QPointF(left, top), QPointF(right, std::max(top, bottom)));
    Series1->setGeometry(plot_, scale_.top);
}

void RunTimeChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    paintValueAxis(painter);
    Series1->paint(painter, event->rect());
}

void RunTimeChartView::paintValueAxis(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen axisPen(kAxisColour, 1);
    const double x = plot_.left();
    painter.setPen(axisPen);
    painter.drawLine(QPointF(x, plot_.top()), QPointF(x, plot_.bottom()));

    const QFontMetrics metrics(font());
    const QStringList labels = tickLabels();
    for (int i = 0; i < scale_.ticks; ++i) {
        const double y = plot_.bottom() - plot_.height() * i / (scale_.ticks - 1);
        painter.setPen(axisPen);
        painter.drawLine(QPointF(x - kTickLength, y), QPointF(x, y));
        painter.setPen(kAxisTextColour);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, x - kTickLength, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, labels[i]);
    }

    // The caption reads upwards, centred along the axis.
    const QFont caption = titleFont();
    painter.setFont(caption);
    painter.translate(kCaptionLeft, plot_.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot_.height() / 2, 0, plot_.height(), QFontMetrics(caption).height()),
                     Qt::AlignCenter, valueAxisTitle());
    painter.restore();
}

void RunTimeChartView::resizeEvent(QResizeEvent* event) {
    layoutChart();
    QWidget::resizeEvent(event);
}

void RunTimeChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        layoutChart();
        update();
    }
    QWidget::changeEvent(event);
}

void RunTimeChartView::mouseMoveEvent(QMouseEvent* event) {
    const int i = Series1->barAt(event->position());
    if (i < 0) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPosition().toPoint(), Series1->tipText(i), this);
    }
    QWidget::mouseMoveEvent(event);
}

void RunTimeChartView::leaveEvent(QEvent* event) {
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}
