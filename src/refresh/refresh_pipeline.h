#pragma once

#include <vector>

#include "history/scan/event_scan.h"
#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "refresh/user_time.h"

/// What a Refresh makes of the history it read: the list, the chart points, the days, each
/// account's signed-in time and the four figures.
struct RefreshFill {
    SessionListFill list;
    std::vector<ChartPoint> chart;
    std::vector<DayPoint> days;
    UserTimes users;
    SummaryFigures summary;
};

/// Completes history (each record's RunSeconds and Status) and makes its fill, each row with its
/// accounts' signed-in times. The window runs it on its reading thread, after the scan, its
/// list's rows compact (CompleteSessions).
RefreshFill FillRefresh(TSessionList& history, LocalTimeRule localTime, const VantorTexts& texts,
                        char timeSeparator, LogOrigin origin, bool compactRows = false);

/// Everything one Refresh produces, held whole.
struct RefreshResult : RefreshFill {
    ScanOutcome scan;
    UserColumnState userColumn;
};

/// One Refresh in one call: scan into history, FillRefresh, and the user column's next state from
/// userColumn, its state before this fill. The window takes these steps apart, the scan and the
/// fill on its reading thread; vantor-report takes the same steps while it reads the log
/// (StreamRefresh), and its tests check it against this.
RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn,
                         LogOrigin origin = LogOrigin::Live);
