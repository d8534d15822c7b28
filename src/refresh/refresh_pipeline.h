#pragma once

#include <vector>

#include "history/scan/event_scan.h"
#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"

/// Everything one Refresh produces, held whole.
struct RefreshResult {
    ScanOutcome scan;
    SessionListFill list;
    UserColumnState userColumn;
    std::vector<ChartPoint> chart;
    std::vector<DayPoint> days;
    SummaryFigures summary;
};

/// One Refresh in one call: the steps the window's TBRefreshClick takes one at a time (scan
/// into history, complete the list and the user column, the chart points and the days, then the
/// four figures). vantor-report takes the same steps while it reads the log (StreamRefresh), and
/// its tests check it against this. userColumn is the column's state before this fill.
RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn,
                         LogOrigin origin = LogOrigin::Live);
