#pragma once

#include <vector>

#include "history/event_scan.h"
#include "refresh/chart_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"

/// Everything one Refresh produces for the window or the report.
struct RefreshResult {
    ScanOutcome scan;
    SessionListFill list;
    UserColumnState userColumn;
    std::vector<ChartPoint> chart;
    SummaryFigures summary;
};

/// One Refresh: scan into history, complete the list, the chart points, then the four figures.
/// userColumn is the column's state before this fill.
RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn);
