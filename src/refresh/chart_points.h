#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"

/// One bar of the run-time chart.
struct ChartPoint {
    double hours = 0;   ///< RunSeconds / 3600, fraction kept
    std::string label;  ///< boot date, "yyyy-MM-dd"
    /// A bar of the per-period chart: some of its run time is not known, and its tip (code page
    /// 936) names the date and the time. A session's bar has neither; its tip is the value.
    bool unknown = false;
    std::string tip = {};
};

/// The bar of one completed session: nothing for a session without a boot time.
std::optional<ChartPoint> ChartPointOf(const TVantorData& record);

/// One point per session that has a boot time, oldest first (left to right).
std::vector<ChartPoint> RunTimeChartPoints(const TSessionList& history);
