#pragma once

#include <vector>

#include "history/event_scan.h"
#include "mainwindow/logic/chart_points.h"
#include "mainwindow/logic/session_rows.h"
#include "mainwindow/logic/summary_figures.h"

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
