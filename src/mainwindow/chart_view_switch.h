#pragma once

#include <QStackedWidget>
#include <vector>

#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"

class QComboBox;
class RunTimeChartView;

/// The chart page's charts and the choice between them: the run hours of each session (the
/// chart the page always had), the awake hours of each calendar day, week or month, or each
/// account's signed-in hours of each day, week or month, stacked in its colour with a legend
/// of the accounts. It opens on the days, which answer how long the computer ran each day; each
/// Refresh hands it everything, so that switching reads nothing again.
class ChartViewSwitch : public QStackedWidget {
    Q_OBJECT

  public:
    enum View { PerSession, PerDay, PerWeek, PerMonth, UsersPerDay, UsersPerWeek, UsersPerMonth };

    /// sessions is the chart of the sessions, which the switch takes into its pages.
    explicit ChartViewSwitch(RunTimeChartView* sessions, const VantorTexts& texts,
                             QWidget* parent = nullptr);

    /// The combo box that picks the view, for the page's header to place.
    QComboBox* chooser() const { return chooser_; }
    /// The chart of days, weeks or months.
    RunTimeChartView* periodChart() const { return periods_; }
    /// The chart of each account's days, weeks or months.
    RunTimeChartView* userChart() const { return users_; }

    /// The bars of the sessions, the days of the span, oldest first, and the accounts'
    /// signed-in times.
    void setHistory(std::vector<ChartPoint> sessions, std::vector<DayPoint> days, UserTimes users);

    /// The days of the span, as setHistory gave them.
    const std::vector<DayPoint>& days() const { return days_; }

    View view() const { return view_; }
    void showView(View view);

  private:
    void fillPeriods();

    const VantorTexts& texts_;
    RunTimeChartView* sessions_;
    RunTimeChartView* periods_;
    RunTimeChartView* users_;
    QComboBox* chooser_;
    std::vector<DayPoint> days_;
    UserTimes userTimes_;
    View view_ = PerDay;
};
