/*
 * Stacks the session chart and one shared chart for days, weeks and months. setHistory keeps the
 * days, so that showView can regroup them through fillPeriods without a new read.
 */
#include "mainwindow/chart_view_switch.h"

#include <QComboBox>

#include "mainwindow/run_time_chart_view.h"

ChartViewSwitch::ChartViewSwitch(RunTimeChartView* sessions, const VantorTexts& texts,
                                 QWidget* parent)
    : QStackedWidget(parent),
      texts_(texts),
      sessions_(sessions),
      periods_(new RunTimeChartView),
      chooser_(new QComboBox) {
    // addWidget makes the stack the parent of both charts, which then go with it.
    addWidget(sessions_);
    addWidget(periods_);
    // In the order of View.
    chooser_->addItems({QStringLiteral("每次运行"), QStringLiteral("每天"), QStringLiteral("每周"),
                        QStringLiteral("每月")});
    chooser_->setToolTip(QStringLiteral("图表显示的时间段"));
    // activated comes only from the user's choice, so setCurrentIndex in showView does not call
    // back here.
    connect(chooser_, &QComboBox::activated, this,
            [this](int index) { showView(static_cast<View>(index)); });
    showView(PerDay);
}

void ChartViewSwitch::setHistory(std::vector<ChartPoint> sessions, std::vector<DayPoint> days) {
    sessions_->setPoints(std::move(sessions));
    days_ = std::move(days);
    fillPeriods();
}

void ChartViewSwitch::showView(View view) {
    // PerSession leaves the shared chart as it is; going from PerSession to PerWeek regroups the
    // days even if weeks were shown before.
    const bool periodChanged = view != view_ && view != PerSession;
    view_ = view;
    chooser_->setCurrentIndex(view);
    if (periodChanged) fillPeriods();
    setCurrentWidget(view == PerSession ? sessions_ : periods_);
}

void ChartViewSwitch::fillPeriods() {
    // PerSession falls through to Day here.
    const ChartPeriod period = view_ == PerWeek    ? ChartPeriod::Week
                               : view_ == PerMonth ? ChartPeriod::Month
                                                   : ChartPeriod::Day;
    periods_->setPoints(PeriodChartPoints(days_, period, texts_));
}
