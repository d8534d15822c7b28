#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"

/// One account's part of a stacked bar.
struct ChartSegment {
    std::size_t account = 0;  ///< its place among the chart's accounts, which picks its colour
    double hours = 0;
    std::string tip;  ///< code page 936
};

/// One bar of the run-time chart.
struct ChartPoint {
    double hours = 0;   ///< RunSeconds / 3600, fraction kept
    std::string label;  ///< boot date, "yyyy-MM-dd"
    /// A bar of the per-period chart: some of its run time is not known, and its tip (code page
    /// 936) names the date and the time. A session's bar has neither; its tip is the value.
    bool unknown = false;
    std::string tip = {};
    /// The accounts it stacks from the bottom up, their hours adding up to hours; none for a bar
    /// of one colour.
    std::vector<ChartSegment> segments = {};
};

/// The bar of one completed session: nothing for a session without a boot time.
std::optional<ChartPoint> ChartPointOf(const TVantorData& record);

/// One point per session that has a boot time, oldest first (left to right).
std::vector<ChartPoint> RunTimeChartPoints(const TSessionList& history);
