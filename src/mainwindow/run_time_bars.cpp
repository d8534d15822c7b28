/*
 * Lays out the chart's bars, segments, caps and labels, paints them and finds the one under a
 * point. No rectangle is stored: each is worked out on demand from the points, the plot area and
 * the value scale, so painting and pointing agree. barRect is the base that the segment, cap and
 * hit rectangles build on. The points, the geometry and the label font must be set before the
 * results mean anything. Methods that take a bar's index do not check it, so a -1 from barAt must
 * not be passed on.
 */
#include "mainwindow/run_time_bars.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "mainwindow/display_text.h"
#include "refresh/hours_minutes_text.h"
#include "refresh/vantor_texts.h"

namespace {

const std::array<QColor, 12> kPalette = {
    QColor(0xe8, 0x47, 0x3b), QColor(0x43, 0xb0, 0x4a), QColor(0xf1, 0xc2, 0x32),
    QColor(0x3d, 0x85, 0xc6), QColor(0xa6, 0x4d, 0x79), QColor(0xe6, 0x91, 0x38),
    QColor(0x45, 0x81, 0x8e), QColor(0x8e, 0x7c, 0xc3), QColor(0x6a, 0xa8, 0x4f),
    QColor(0xcc, 0x41, 0x25), QColor(0x3c, 0x78, 0xd8), QColor(0xb4, 0x5f, 0x06)};

const QColor kUnknownColour(0x9a, 0x9a, 0x9a);

constexpr double kBarShare = 0.7;    // of its slot; the rest is the gap between bars
constexpr int kLabelGap = 4;         // between the plot's bottom edge and a label, and below it
constexpr int kLabelSpacing = 6;     // at least this much between two labels
constexpr int kShadedFromWidth = 4;  // narrower bars are filled plainly
// Label widths are measured on this sample, so the layout does not depend on the texts of the
// points.
const QString kLabelSample = QStringLiteral("0000-00-00");

// Light falls on the left third of the round face and fades into the far edge.
void FillShaded(QPainter& painter, const QRectF& rect, const QColor& colour) {
    if (rect.width() < kShadedFromWidth) {
        painter.fillRect(rect, colour);
        return;
    }
    QLinearGradient shade(rect.topLeft(), rect.topRight());
    shade.setColorAt(0, colour.darker(140));
    shade.setColorAt(0.3, colour.lighter(150));
    shade.setColorAt(0.55, colour);
    shade.setColorAt(1, colour.darker(180));
    painter.fillRect(rect, shade);
}

}  // namespace

QColor RunTimeBars::accountColour(std::size_t account) {
    // The palette has 12 colours, so account 12 gets the colour of account 0 again.
    return kPalette[account % kPalette.size()];
}

void RunTimeBars::setPoints(std::vector<ChartPoint> points) { points_ = std::move(points); }

void RunTimeBars::setGeometry(const QRectF& plot, double valueTop, double visibleLeft) {
    plot_ = plot;
    visibleLeft_ = visibleLeft;
    // barRect and stackedRect divide by the top value, so zero or a negative one is replaced by 1.
    valueTop_ = valueTop > 0 ? valueTop : 1;
}

void RunTimeBars::setLabelFont(const QFont& font) { labelFont_ = font; }

double RunTimeBars::slotWidth(double plotWidth) const {
    return points_.empty() ? 0 : plotWidth / static_cast<double>(points_.size());
}

int RunTimeBars::labelWidth() const {
    return QFontMetrics(labelFont_).horizontalAdvance(kLabelSample);
}

bool RunTimeBars::labelsUpright(double plotWidth) const {
    // With a sample 70 wide, a slot of 76 still holds a flat label, while one of 75 turns the
    // labels upright.
    return slotWidth(plotWidth) < labelWidth() + kLabelSpacing;
}

bool RunTimeBars::labelsUpright() const { return labelsUpright(plot_.width()); }

int RunTimeBars::labelStep() const {
    const double slot = slotWidth(plot_.width());
    if (!labelsUpright() || slot <= 0) return 1;
    // An upright label takes up the font's height along the axis. With a height of 14 and slots 8
    // wide, 20 / 8 rounds up to 3, so every third bar is labelled.
    const int needed = QFontMetrics(labelFont_).height() + kLabelSpacing;
    return std::max(1, static_cast<int>(std::ceil(needed / slot)));
}

int RunTimeBars::labelRoom(double plotWidth) const {
    const QFontMetrics metrics(labelFont_);
    // Upright labels need their text's length as room below the plot, flat ones only the font's
    // height.
    return 2 * kLabelGap + (labelsUpright(plotWidth) ? labelWidth() : metrics.height());
}

QRectF RunTimeBars::barRect(int i) const {
    const double slot = slotWidth(plot_.width());
    // A slot of 10 gives a bar 7 wide with 1.5 free on either side. In slots narrower than 1 the
    // bar stays 1 wide, so that it can still be seen, and overlaps its neighbours.
    const double width = std::max(1.0, slot * kBarShare);
    // Hours beyond the scale are cut at the plot's top: with a top of 24 and a plot 240 high, 6
    // hours stand 60 high and 30 hours stand 240.
    const double hours = std::clamp(points_[static_cast<std::size_t>(i)].hours, 0.0, valueTop_);
    const double height = hours / valueTop_ * plot_.height();
    const double left = plot_.left() + i * slot + (slot - width) / 2;
    return QRectF(left, plot_.bottom() - height, width, height);
}

int RunTimeBars::barAt(const QPointF& pos) const {
    const double slot = slotWidth(plot_.width());
    // Positions left of the plot are turned away before the cast below, since a negative value
    // cannot be converted to an unsigned index.
    if (slot <= 0 || pos.x() < plot_.left()) return -1;
    const auto i = static_cast<std::size_t>((pos.x() - plot_.left()) / slot);
    if (i >= points_.size()) return -1;
    const int index = static_cast<int>(i);
    // The slot only names a candidate: a point in the gap beside the bar or above it still gives
    // -1.
    return hitRect(index).contains(pos) ? index : -1;
}

QRectF RunTimeBars::stackedRect(const QRectF& bar, double below, double hours) const {
    // y grows downwards, so hours are subtracted from the plot's bottom. On a plot 100 high with a
    // top of 10, a bar of 8 hours and two segments of 5 each, the second would span 50 to 100
    // above the bottom and is cut at 80. A segment wholly above the bar gets no height.
    const double scale = plot_.height() / valueTop_;
    const double bottom = std::max(bar.top(), plot_.bottom() - below * scale);
    const double top = std::max(bar.top(), plot_.bottom() - (below + hours) * scale);
    return QRectF(bar.left(), top, bar.width(), bottom - top);
}

QRectF RunTimeBars::segmentRect(int i, int segment) const {
    const std::vector<ChartSegment>& segments = points_[static_cast<std::size_t>(i)].segments;
    double below = 0;
    // The segments beneath this one set where it starts, so segment must be a valid index into the
    // bar's list.
    for (int s = 0; s < segment; ++s) below += segments[static_cast<std::size_t>(s)].hours;
    return stackedRect(barRect(i), below, segments[static_cast<std::size_t>(segment)].hours);
}

int RunTimeBars::segmentAt(int i, const QPointF& pos) const {
    const QRectF bar = barRect(i);
    double below = 0;
    int s = 0;
    for (const ChartSegment& segment : points_[static_cast<std::size_t>(i)].segments) {
        const QRectF rect = stackedRect(bar, below, segment.hours);
        // Half open, so that the edge two segments share belongs to one of them.
        if (pos.x() >= rect.left() && pos.x() < rect.right() && pos.y() >= rect.top() &&
            pos.y() < rect.bottom())
            return s;
        below += segment.hours;
        ++s;
    }
    // Also the answer for a bar without segments.
    return -1;
}

QRectF RunTimeBars::unknownRect(int i) const {
    if (!points_[static_cast<std::size_t>(i)].unknown) return {};
    const QRectF bar = barRect(i);
    // A plot 240 high gives a cap of 30, but a bar ending 10 below the plot's top leaves room for
    // only 10, and a full bar for none.
    const double cap = std::min(plot_.height() / 8, bar.top() - plot_.top());
    return QRectF(bar.left(), bar.top() - cap, bar.width(), cap);
}

QRectF RunTimeBars::hitRect(int i) const {
    const QRectF bar = barRect(i);
    if (!points_[static_cast<std::size_t>(i)].unknown) return bar;
    const QRectF cap = unknownRect(i);
    // Starting from the cap's top lets a bar with no known hours, whose own rectangle has no
    // height, still be pointed at.
    return QRectF(bar.left(), cap.top(), bar.width(), bar.bottom() - cap.top());
}

QString RunTimeBars::tipText(int i, int segment) const {
    const ChartPoint& point = points_[static_cast<std::size_t>(i)];
    // A segment index outside the list, -1 included, falls through to the tip of the whole bar.
    if (segment >= 0 && static_cast<std::size_t>(segment) < point.segments.size())
        return FromCp936(point.segments[static_cast<std::size_t>(segment)].tip);
    if (!point.tip.empty()) return FromCp936(point.tip);
    // In 时/分 as the tips of the days, weeks and months.
    const DurationSuffixes& units = DefaultVantorTexts().suffixes;
    // Rounding to the nearest second keeps a fraction just below a whole value from losing one:
    // 1.9999999 hours give 7200 seconds, where truncation would give 7199.
    const auto seconds = static_cast<int64_t>(std::llround(point.hours * 3600));
    return FromCp936(point.label + ' ' + HoursMinutesText(seconds, units.hour, units.minute));
}

void RunTimeBars::paint(QPainter& painter, const QRectF& exposed) const {
    // Both passes divide by the slot's width, which is above zero only with points and a plot that
    // has a width.
    if (points_.empty() || plot_.width() <= 0) return;
    paintBars(painter, exposed);
    paintLabels(painter, exposed);
}

void RunTimeBars::paintBars(QPainter& painter, const QRectF& exposed) const {
    const double slot = slotWidth(plot_.width());
    const int count = static_cast<int>(points_.size());
    // Clamping keeps the indices valid where the exposed area reaches beyond the plot on either
    // side.
    const int first =
        std::clamp(static_cast<int>((exposed.left() - plot_.left()) / slot), 0, count - 1);
    const int last =
        std::clamp(static_cast<int>((exposed.right() - plot_.left()) / slot), 0, count - 1);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = first; i <= last; ++i) {
        const QRectF bar = barRect(i);
        // The cap is drawn before bars without height are skipped, so a bar with no known hours
        // still shows it.
        if (points_[static_cast<std::size_t>(i)].unknown) {
            painter.fillRect(unknownRect(i), QBrush(kUnknownColour, Qt::BDiagPattern));
        }
        if (bar.height() <= 0) continue;
        const std::vector<ChartSegment>& segments = points_[static_cast<std::size_t>(i)].segments;
        if (segments.empty()) {
            FillShaded(painter, bar, kPalette[static_cast<std::size_t>(i) % kPalette.size()]);
            continue;
        }
        double below = 0;
        for (const ChartSegment& segment : segments) {
            FillShaded(painter, stackedRect(bar, below, segment.hours),
                       accountColour(segment.account));
            // Running total of the hours already stacked, which is where the next segment begins.
            below += segment.hours;
        }
    }
    painter.restore();
}

void RunTimeBars::paintLabels(QPainter& painter, const QRectF& exposed) const {
    const double slot = slotWidth(plot_.width());
    const int step = labelStep();
    const bool upright = labelsUpright();
    const QFontMetrics metrics(labelFont_);
    const int width = labelWidth();
    const int count = static_cast<int>(points_.size());
    const double reach = upright ? metrics.height() : slot;  // a label's extent along the axis
    // The range is widened by a label's extent on both sides, because an upright label can reach
    // out of its narrow slot into the exposed area.
    const int first =
        std::clamp(static_cast<int>((exposed.left() - reach - plot_.left()) / slot), 0, count - 1);
    const int last =
        std::clamp(static_cast<int>((exposed.right() + reach - plot_.left()) / slot), 0, count - 1);

    painter.save();
    painter.setFont(labelFont_);
    painter.setPen(Qt::black);
    // Starts at a multiple of step, so that the same bars are labelled whichever part is
    // repainted: with first 7 and step 3 it begins at bar 6.
    for (int i = first - first % step; i <= last; i += step) {
        const double centre = plot_.left() + (i + 0.5) * slot;
        // The slot's left edge decides, with half a unit of tolerance so that a slot starting
        // right at the axis keeps its label.
        if (plot_.left() + i * slot < visibleLeft_ - 0.5) continue;  // partly under the axis
        const QString label = FromCp936(points_[static_cast<std::size_t>(i)].label);
        if (upright) {
            painter.save();
            painter.translate(centre, plot_.bottom() + kLabelGap);
            painter.rotate(-90);
            // After the turn, local x runs up the screen, so the rectangle from -width to 0 hangs
            // below the origin. Aligning right puts the end of each text next to the plot.
            painter.drawText(QRectF(-width, -metrics.height() / 2.0, width, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, label);
            painter.restore();
        } else {
            painter.drawText(
                QRectF(centre - slot / 2, plot_.bottom() + kLabelGap, slot, metrics.height()),
                Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    painter.restore();
}
