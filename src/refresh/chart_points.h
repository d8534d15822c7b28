#pragma once

#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"

/// One bar of the run-time chart.
struct ChartPoint {
    double hours = 0;   ///< RunSeconds / 3600, fraction kept
    std::string label;  ///< boot date, "yyyy-MM-dd"
};

/// The bar of one completed session: nothing for a session without a boot time.
std::optional<ChartPoint> ChartPointOf(const TVantorData& record);

/// One point per session that has a boot time, oldest first (left to right).
std::vector<ChartPoint> RunTimeChartPoints(const TSessionList& history);
