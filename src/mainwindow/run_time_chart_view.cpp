/*
 * Draws a run-time bar chart with a value axis, a legend and sideways scrolling, and turns mouse,
 * wheel and key input into tips, zooming and scrolling. New points, a new legend, a resize, a font
 * change and a zoom all go through layoutChart, which measures the labels, places legend and plot,
 * sets the scroll bar's range and ends in placeBars. Scrolling alone takes the shorter way from
 * the scroll bar's valueChanged to placeBars. Painting and hit testing use the geometry left by
 * the last layout, so a change to any of its inputs needs layoutChart before the next paint.
 */
#include "mainwindow/run_time_chart_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kEdge = 29;         // white room above and right of the chart
constexpr int kCaptionLeft = 30;  // where the axis caption starts
constexpr int kBottomEdge = 9;    // white room below the date labels
constexpr int kCaptionGap = 8;    // between the axis caption and the widest tick label
constexpr int kTickLength = 5;    // left of the axis line; the tick labels end where it starts
constexpr int kAimedTicks = 5;    // the nice scale aims at this many ticks
constexpr double kMinSlot = 6;    // narrower slots are scrolled rather than squeezed
constexpr double kMaxSlot = 160;  // zooming in stops here
constexpr double kZoomStep = 1.5;
constexpr int kWheelBars = 3;       // bars scrolled by one notch of the wheel
constexpr int kLegendTop = 6;       // white room above the legend
constexpr int kLegendRows = 3;      // names beyond them are left out of the legend, not the tips
constexpr int kLegendRowGap = 2;    // between two rows of the legend
constexpr int kSwatchGap = 4;       // between a swatch and its name
constexpr int kLegendSpacing = 14;  // between one name and the next swatch
constexpr int kLegendGap = 6;       // between the legend and the top tick's label
const QColor kAxisColour(0xd6, 0xd6, 0xd6);
const QColor kAxisTextColour(0x40, 0x40, 0x44);

/// x rounded out to 1, 2 or 5 times a power of ten: up to the next one when rounding up,
/// otherwise to the nearest by the thresholds 1.5, 3 and 7.
double NiceNumber(double x, bool roundUp) {
    // x must be positive and finite, as the logarithm needs. For 24 the power is 10 and q is 2.4,
    // which gives 50 rounding up and 20 rounding to the nearest.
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

// Traced for 24: the range becomes 50, a quarter of it is 12.5 and rounds to a step of 10, and
// three such steps cover 24, so the scale is 0 to 30 with 4 ticks. A positive highest takes at
// least one step and so two ticks, which the divisions by ticks - 1 elsewhere rely on.
ValueScale NiceValueScale(double highest) {
    // Written as a negation so that NaN also ends up with the default scale.
    if (!(highest > 0) || !std::isfinite(highest)) return {};
    const double range = NiceNumber(highest, true);
    const double step = NiceNumber(range / (kAimedTicks - 1), false);
    const double steps = std::ceil(highest / step);
    return {steps * step, static_cast<int>(steps) + 1};
}

RunTimeChartView::RunTimeChartView(QWidget* parent)
    : QWidget(parent),
      Series1(std::make_unique<RunTimeBars>()),
      scroll_(new QScrollBar(Qt::Horizontal, this)) {
    // Qt no longer clears the background, so paintEvent has to fill the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and hovering would show no tip.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        placeBars();
        update();
    });
    // Gives the empty chart a scale and a layout; it uses scroll_ and Series1, so it comes after
    // both are set up.
    setPoints({});
}

void RunTimeChartView::setLegend(QStringList names) {
    legend_ = std::move(names);
    layoutChart();
    update();
}

QRectF RunTimeChartView::legendSwatch(int i) const {
    // The placed entries are the first names of the legend in its order, so an index beyond them
    // belongs to a name left out.
    if (i < 0 || i >= static_cast<int>(legendEntries_.size())) return {};
    return legendEntries_[static_cast<std::size_t>(i)].swatch;
}

QString RunTimeChartView::legendText(int i) const {
    if (i < 0 || i >= static_cast<int>(legendEntries_.size())) return {};
    return legendEntries_[static_cast<std::size_t>(i)].shown;
}

int RunTimeChartView::placeLegend(int left) {
    legendEntries_.clear();
    if (legend_.isEmpty()) return kEdge;
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    const int swatch = std::max(4, line * 2 / 3);
    // Leaves room for at least a swatch, even in a widget narrower than the axis labels.
    const int right = std::max(left + swatch, width() - kEdge);
    int x = left;
    int y = kLegendTop;
    int row = 0;
    for (const QString& name : legend_) {
        const int entryWidth = swatch + kSwatchGap + metrics.horizontalAdvance(name);
        // The first name of a row is placed even when it is too wide, and is then cut; wrapping it
        // would only leave an empty row. With left 100, right 300 and entries 90 wide, the second
        // starts at 204 and ends at 294, and the third would start at 308, so it wraps.
        if (x > left && x + entryWidth > right) {
            // Leaves before y moves on, so the height returned below ends at the last row in use.
            if (++row == kLegendRows) break;
            x = left;
            y += line + kLegendRowGap;
        }
        const QRectF swatchRect(x, y + (line - swatch) / 2.0, swatch, swatch);
        const int textLeft = x + swatch + kSwatchGap;
        // Cut only where it meets the edge: elidedText may cut a name given just its own width.
        const int room = std::max(0, right - textLeft);
        legendEntries_.push_back({swatchRect, QRectF(textLeft, y, room, line),
                                  metrics.elidedText(name, Qt::ElideRight, room)});
        // Advances by the uncut width, so a name wider than its row pushes the next one to a new
        // row.
        x += entryWidth + kLegendSpacing;
    }
    return std::max(kEdge, y + line + kLegendGap);
}

void RunTimeChartView::paintLegend(QPainter& painter) const {
    painter.save();
    painter.setPen(kAxisTextColour);
    for (std::size_t i = 0; i < legendEntries_.size(); ++i) {
        const LegendEntry& entry = legendEntries_[i];
        // The entry's index is also the account's place in the legend, which ties the swatch to
        // the colour of its bar segments.
        painter.fillRect(entry.swatch, RunTimeBars::accountColour(i));
        painter.drawText(entry.text, Qt::AlignLeft | Qt::AlignVCenter, entry.shown);
    }
    painter.restore();
}

void RunTimeChartView::setPoints(std::vector<ChartPoint> points) {
    double highest = 0;
    for (const ChartPoint& p : points) highest = std::max(highest, p.hours);
    // The scale is set before layoutChart, which measures its tick labels to find the left edge of
    // the plot.
    scale_ = NiceValueScale(highest);
    Series1->setPoints(std::move(points));
    zoomSlot_ = 0;
    current_ = -1;
    layoutChart();
    // The maximum is known only after layoutChart has set the range for the new bars.
    scroll_->setValue(scroll_->maximum());
    update();
}

double RunTimeChartView::slotFor(double width) const {
    const auto count = static_cast<double>(Series1->points().size());
    if (count == 0 || width <= 0) return 0;
    const double fit = width / count;
    // In a width of 600, 50 bars get 12 pixels each and fit; 200 bars would get 3, are held at
    // kMinSlot 6 and take up 1200, so the chart scrolls.
    return std::max(fit, zoomSlot_ > 0 ? zoomSlot_ : kMinSlot);
}

int RunTimeChartView::tickLabelStep() const {
    if (scale_.ticks < 2 || plot_.height() <= 0) return 1;
    const double spacing = plot_.height() / (scale_.ticks - 1);
    const int needed = QFontMetrics(font()).height() + 2;
    // With 6 ticks over 60 pixels the spacing is 12; a label needing 18 gives 1.5, rounded up to
    // 2, so every second tick is labelled.
    return std::max(1, static_cast<int>(std::ceil(needed / spacing)));
}

QStringList RunTimeChartView::tickLabels() const {
    QStringList labels;
    for (int i = 0; i < scale_.ticks; ++i) {
        // %g drops trailing zeros and rounds to six significant digits, which hides binary
        // remainders in steps such as 0.1.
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

// The order matters: the label widths fix the left edge, the width left over decides whether the
// chart scrolls, and only then is the height taken by the scroll bar, legend and date labels
// known.
void RunTimeChartView::layoutChart() {
    const QFontMetrics metrics(font());
    int labelsWidth = 0;
    for (const QString& label : tickLabels()) {
        labelsWidth = std::max(labelsWidth, metrics.horizontalAdvance(label));
    }
    const int left =
        kCaptionLeft + QFontMetrics(titleFont()).height() + kCaptionGap + labelsWidth + kTickLength;
    const int right = std::max(left, width() - kEdge);
    const double visible = right - left;
    contentWidth_ =
        std::max(visible, slotFor(visible) * static_cast<double>(Series1->points().size()));
    // Half a pixel of tolerance keeps a rounding error in count times width / count from bringing
    // up the scroll bar when the bars just fit.
    const bool scrolls = contentWidth_ > visible + 0.5;
    const int scrollRoom = scrolls ? scroll_->sizeHint().height() : 0;
    // Half a label above the top tick and below the bottom one, so that neither label is cut.
    const int halfLabel = metrics.height() / 2 + 1;
    Series1->setLabelFont(font());
    const int top = placeLegend(left) + halfLabel;
    const int bottom =
        height() - kBottomEdge - scrollRoom - Series1->labelRoom(contentWidth_) - halfLabel;
    // A widget too short for everything gets a plot of height 0 rather than a negative one.
    plot_ = QRectF(QPointF(left, top), QPointF(right, std::max(top, bottom)));
    // Changing the range can clamp the value and emit valueChanged, which would place the bars
    // halfway through the layout; they are placed once at the end instead.
    const QSignalBlocker quiet(scroll_);
    scroll_->setVisible(scrolls);
    // Rounded up so that the last fraction of a pixel can be reached. When nothing scrolls, the
    // range 0 to 0 also resets the position.
    scroll_->setRange(0, scrolls ? static_cast<int>(std::ceil(contentWidth_ - visible)) : 0);
    scroll_->setPageStep(static_cast<int>(visible));
    scroll_->setSingleStep(std::max(1, static_cast<int>(slotFor(visible))));
    scroll_->setGeometry(left, height() - kBottomEdge / 2 - scrollRoom, static_cast<int>(visible),
                         scrollRoom);
    placeBars();
}

void RunTimeChartView::placeBars() {
    Series1->setGeometry(
        QRectF(plot_.left() - scroll_->value(), plot_.top(), contentWidth_, plot_.height()),
        scale_.top, plot_.left());
}

void RunTimeChartView::scrollBy(double pixels) {
    // setValue clamps to the range, so callers may ask for more than is left to scroll.
    scroll_->setValue(scroll_->value() + static_cast<int>(std::lround(pixels)));
}

void RunTimeChartView::zoom(int steps) {
    const int count = static_cast<int>(Series1->points().size());
    // Without bars there is no slot width to divide by below.
    if (count == 0 || steps == 0) return;
    const double slot = Series1->slotWidth();
    // The bar in the middle of the view stays there.
    const double anchor = plot_.width() / 2;
    // The middle of the view as a fractional count of slots. With value 300, width 400 and slot 10
    // it is 50; one step in makes the slot 15, and the new value is 50 * 15 - 200 = 550.
    const double middle = (scroll_->value() + anchor) / slot;
    const double wanted = std::clamp(slot * std::pow(kZoomStep, steps), kMinSlot, kMaxSlot);
    // Storing 0 when all bars fit lets their width follow later resizes instead of staying at a
    // fixed slot.
    zoomSlot_ = wanted * count <= plot_.width() ? 0 : wanted;
    // Sets the new range first, or setValue would clamp to the old one. The plot's width does not
    // depend on the zoom, so anchor still holds.
    layoutChart();
    scroll_->setValue(static_cast<int>(std::lround(middle * Series1->slotWidth() - anchor)));
    update();
}

void RunTimeChartView::setCurrentBar(int i) {
    const int count = static_cast<int>(Series1->points().size());
    if (count == 0) return;
    // Clamping lets the arrow keys step past either end and simply stay on the outermost bar.
    current_ = std::clamp(i, 0, count - 1);
    const QRectF bar = Series1->hitRect(current_);
    const double slot = Series1->slotWidth();
    // Half a slot beyond the bar is brought into view as well, on whichever side it is missing.
    if (bar.left() - slot / 2 < plot_.left()) scrollBy(bar.left() - slot / 2 - plot_.left());
    if (bar.right() + slot / 2 > plot_.right()) scrollBy(bar.right() + slot / 2 - plot_.right());
    update();
    // Asked again because scrolling has moved the bars: valueChanged runs placeBars before
    // scrollBy returns.
    const QRectF shown = Series1->hitRect(current_);
    const QPoint at(static_cast<int>(shown.center().x()),
                    static_cast<int>(std::min(shown.top(), plot_.bottom() - 1)));
    QToolTip::showText(mapToGlobal(at), Series1->tipText(current_), this);
}

void RunTimeChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    paintValueAxis(painter);
    paintLegend(painter);
    // Scrolled bars and their labels end at the axis, not over it.
    const QRectF beside(plot_.left() + 1, 0, width() - plot_.left() - 1, height());
    painter.setClipRect(beside);
    Series1->paint(painter, event->rect() & beside.toAlignedRect());
    if (current_ >= 0 && hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Series1->hitRect(current_).adjusted(-2, -2, 1, 1));
    }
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
    const int step = tickLabelStep();
    for (int i = 0; i < scale_.ticks; ++i) {
        const double y = plot_.bottom() - plot_.height() * i / (scale_.ticks - 1);
        painter.setPen(axisPen);
        painter.drawLine(QPointF(x - kTickLength, y), QPointF(x, y));
        // Each tick gets its line, but only every step-th a label, counted from 0: with 6 ticks
        // and step 2 the top one has none.
        if (i % step != 0) continue;
        painter.setPen(kAxisTextColour);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, x - kTickLength, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, labels[i]);
    }

    // The caption reads upwards, centred along the axis; in a short chart it reaches beyond the
    // axis rather than being cut, but stays inside the widget.
    const QFont caption = titleFont();
    const QFontMetrics captionMetrics(caption);
    const double length =
        std::max(plot_.height(), double(captionMetrics.horizontalAdvance(valueAxisTitle())));
    const double centre =
        std::clamp(plot_.center().y(), length / 2, std::max(length / 2, height() - length / 2));
    painter.setFont(caption);
    painter.translate(kCaptionLeft, centre);
    // After the turn, x runs up the screen and y to the right, so the caption fills the strip
    // right of kCaptionLeft that layoutChart sets aside for it.
    painter.rotate(-90);
    painter.drawText(QRectF(-length / 2, 0, length, captionMetrics.height()), Qt::AlignCenter,
                     valueAxisTitle());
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
    // Bars scrolled out to the left lie under the axis: they cannot be pointed at.
    const int i = event->position().x() > plot_.left() ? Series1->barAt(event->position()) : -1;
    if (i < 0) {
        QToolTip::hideText();
    } else {
        const QString tip = Series1->tipText(i, Series1->segmentAt(i, event->position()));
        QToolTip::showText(event->globalPosition().toPoint(), tip, this);
    }
    QWidget::mouseMoveEvent(event);
}

void RunTimeChartView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // The larger direction counts, so a sideways wheel works too; a notch of a usual wheel is 120.
    // A delta of 240 is 2 notches, which at a slot of 20 scrolls 120 pixels to the left.
    const int notches = (std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x()) / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        zoom(notches);
    } else if (scroll_->isVisible()) {
        scrollBy(-notches * kWheelBars * Series1->slotWidth());
    } else {
        // Left unaccepted, the event goes on to the parent, so a surrounding scroll area can still
        // use it.
        event->ignore();
        return;
    }
    event->accept();
}

void RunTimeChartView::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(Series1->points().size());
    const int last = count - 1;
    switch (event->key()) {
        case Qt::Key_Left:
            // With no current bar the first arrow press goes to the last bar. In an empty chart
            // last is -1, and setCurrentBar returns without doing anything.
            setCurrentBar(current_ < 0 ? last : current_ - 1);
            break;
        case Qt::Key_Right:
            setCurrentBar(current_ < 0 ? last : current_ + 1);
            break;
        case Qt::Key_Home:
            setCurrentBar(0);
            break;
        case Qt::Key_End:
            setCurrentBar(last);
            break;
        case Qt::Key_PageUp:
            scrollBy(-plot_.width());
            break;
        case Qt::Key_PageDown:
            scrollBy(plot_.width());
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(1);
            break;
        case Qt::Key_Minus:
            zoom(-1);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void RunTimeChartView::leaveEvent(QEvent* event) {
    // No more moves arrive once the pointer is outside, so mouseMoveEvent could not hide the tip.
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}
