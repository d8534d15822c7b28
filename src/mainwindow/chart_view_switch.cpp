/*
 * Switches between three stacked charts by a chooser: the sessions, the hours of each period, and
 * the accounts' hours over the same periods. setHistory keeps the days and the accounts' times, so
 * that showView can regroup them by day, week or month without another read. Of the two period
 * charts, fillPeriods fills just the one the view selects.
 */
#include "mainwindow/chart_view_switch.h"

#include <QComboBox>

#include "mainwindow/display_text.h"
#include "mainwindow/run_time_chart_view.h"
#include "refresh/user_chart_points.h"

namespace {

ChartPeriod PeriodOf(ChartViewSwitch::View view) {
    switch (view) {
        case ChartViewSwitch::PerWeek:
        case ChartViewSwitch::UsersPerWeek:
            return ChartPeriod::Week;
        case ChartViewSwitch::PerMonth:
        case ChartViewSwitch::UsersPerMonth:
            return ChartPeriod::Month;
        // PerSession lands here too, so a history set while it shows fills the hidden periods_ by
        // day.
        default:
            return ChartPeriod::Day;
    }
}

// Relies on the order of View: the per-user views must stay together at its end.
bool IsPerUser(ChartViewSwitch::View view) { return view >= ChartViewSwitch::UsersPerDay; }

}  // namespace

ChartViewSwitch::ChartViewSwitch(RunTimeChartView* sessions, const VantorTexts& texts,
                                 QWidget* parent)
    : QStackedWidget(parent),
      texts_(texts),
      sessions_(sessions),
      periods_(new RunTimeChartView),
      users_(new RunTimeChartView),
      chooser_(new QComboBox) {
    addWidget(sessions_);
    addWidget(periods_);
    addWidget(users_);
    // In the order of View.
    chooser_->addItems({QStringLiteral("每次运行"), QStringLiteral("每天"), QStringLiteral("每周"),
                        QStringLiteral("每月"), QStringLiteral("按用户（日）"),
                        QStringLiteral("按用户（周）"), QStringLiteral("按用户（月）")});
    chooser_->setToolTip(QStringLiteral("图表显示的时间段"));
    connect(chooser_, &QComboBox::activated, this,
            [this](int index) { showView(static_cast<View>(index)); });
    showView(PerDay);
}

void ChartViewSwitch::setHistory(std::vector<ChartPoint> sessions, std::vector<DayPoint> days,
                                 UserTimes users) {
    sessions_->setPoints(std::move(sessions));
    days_ = std::move(days);
    userTimes_ = std::move(users);
    QStringList names;
    for (const AccountTime& account : userTimes_.accounts)
        names.push_back(FromUserName(account.name));
    users_->setLegend(std::move(names));
    fillPeriods();
}

void ChartViewSwitch::showView(View view) {
    // PerSession needs no fill, as setHistory has set its points. Going PerWeek, PerSession,
    // PerWeek fills again, which replaces any days filled in between.
    const bool periodChanged = view != view_ && view != PerSession;
    view_ = view;
    // Emits no activated, which only the user's choice does, so showView is not entered again.
    chooser_->setCurrentIndex(view);
    if (periodChanged) fillPeriods();
    setCurrentWidget(view == PerSession ? sessions_ : IsPerUser(view) ? users_ : periods_);
}

void ChartViewSwitch::fillPeriods() {
    const ChartPeriod period = PeriodOf(view_);
    if (IsPerUser(view_)) {
        users_->setPoints(UserChartPoints(userTimes_, period, texts_));
    } else {
        periods_->setPoints(PeriodChartPoints(days_, period, texts_));
    }
}
