#pragma once

#include <QRectF>
#include <QStringList>
#include <QWidget>

class QScrollBar;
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

/// The run-time chart: on a white area without title or grid lines, a value axis on the left
/// titled "(小时)" with its ticks and their labels, scaled to the bars, and the bars with their
/// date labels along the bottom; a legend above them where it is given one. Hovering a bar shows
/// its tip, or the tip of the segment under the pointer. When the bars would be
/// thinner than a few pixels the chart scrolls sideways (a scroll bar below, the wheel), and it
/// zooms with Ctrl and the wheel or the + and - keys; the arrow keys step from bar to bar,
/// showing each one's tip. Tick labels that would overlap are thinned.
class RunTimeChartView : public QWidget {
    Q_OBJECT

  public:
    explicit RunTimeChartView(QWidget* parent = nullptr);

    /// Replaces every bar with one per point, the first at the left; a chart that scrolls shows
    /// its last (newest) bars.
    void setPoints(std::vector<ChartPoint> points);

    /// Names the accounts of stacked bars above the plot, each after a swatch of its colour
    /// (RunTimeBars::accountColour of its place), in rows across the chart, at most three: the
    /// names that find no room are left out, a name too long for a row is cut. An empty list
    /// shows none. It stays across setPoints.
    void setLegend(QStringList names);
    const QStringList& legend() const { return legend_; }
    /// Where the swatch of legend name i is drawn; empty for a name left out.
    QRectF legendSwatch(int i) const;
    /// Legend name i as drawn; empty for a name left out.
    QString legendText(int i) const;

    /// The bar the arrow keys are on, or -1.
    int currentBar() const { return current_; }
    /// Puts the arrow keys on bar i, scrolls it into view and shows its tip there.
    void setCurrentBar(int i);
    /// Makes the bars wider (steps > 0) or narrower, down to the width that fits the view or
    /// the narrowest that can still be told apart.
    void zoom(int steps);
    /// The sideways scroll bar, shown while the bars are wider than the view.
    QScrollBar* scrollBar() const { return scroll_; }
    /// Every how many ticks of the value axis a label is drawn: 1 while each fits.
    int tickLabelStep() const;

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
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    /// Places the plot area for the present size, font, scale and bars.
    void layoutChart();
    /// Places the bars for the scroll bar's position.
    void placeBars();
    /// Scrolls by pixels, keeping within the bars.
    void scrollBy(double pixels);
    void paintValueAxis(QPainter& painter) const;
    /// Places the legend's names from x = left; returns where the room above the plot ends.
    int placeLegend(int left);
    void paintLegend(QPainter& painter) const;
    QFont titleFont() const;
    /// The slot width that fits every bar into width, or the narrowest one when they do not.
    double slotFor(double width) const;

    ValueScale scale_;
    QRectF plot_;
    QScrollBar* scroll_;
    double contentWidth_ = 0;  ///< every bar's slot side by side, at least the plot's width
    double zoomSlot_ = 0;      ///< the slot width chosen by zooming; 0 while it fits the view
    int current_ = -1;
    struct LegendEntry {
        QRectF swatch, text;
        QString shown;  ///< the name, cut to its room
    };
    QStringList legend_;
    std::vector<LegendEntry> legendEntries_;  ///< the names placed, in the legend's order
};
