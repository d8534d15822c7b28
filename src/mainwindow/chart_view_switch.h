#pragma once

#include <QStackedWidget>
#include <vector>

#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/vantor_texts.h"

class QComboBox;
class RunTimeChartView;

/// The chart page's two charts and the choice between them: the run hours of each session (the
/// chart the page always had), or the awake hours of each calendar day, week or month. It opens
/// on the days, which answer how long the computer ran each day; every view is filled at each
/// Refresh, so that switching reads nothing again.
class ChartViewSwitch : public QStackedWidget {
    Q_OBJECT

  public:
    enum View { PerSession, PerDay, PerWeek, PerMonth };

    /// sessions is the chart of the sessions, which the switch takes into its pages.
    explicit ChartViewSwitch(RunTimeChartView* sessions, const VantorTexts& texts,
                             QWidget* parent = nullptr);

    /// The combo box that picks the view, for the page's header to place.
    QComboBox* chooser() const { return chooser_; }
    /// The chart of days, weeks or months.
    RunTimeChartView* periodChart() const { return periods_; }

    /// The bars of the sessions and the days of the span, oldest first.
    void setHistory(std::vector<ChartPoint> sessions, std::vector<DayPoint> days);

    /// The days of the span, as setHistory gave them.
    const std::vector<DayPoint>& days() const { return days_; }

    View view() const { return view_; }
    void showView(View view);

  private:
    void fillPeriods();

    const VantorTexts& texts_;
    RunTimeChartView* sessions_;
    RunTimeChartView* periods_;
    QComboBox* chooser_;
    std::vector<DayPoint> days_;
    View view_ = PerDay;
};
