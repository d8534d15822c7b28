/*
 * Turns completed sessions into chart bars measured in hours.
 */
#include "refresh/chart_points.h"

#include "history/time/date_time.h"

std::optional<ChartPoint> ChartPointOf(const TVantorData& record) {
    if (!(record.BootTime > 0)) return std::nullopt;
    return ChartPoint{static_cast<double>(record.RunSeconds) / 3600.0,
                      FormatDateText(record.BootTime)};
}

std::vector<ChartPoint> RunTimeChartPoints(const TSessionList& history) {
    std::vector<ChartPoint> points;
    points.reserve(history.count());
    // The history is newest first, so it is walked backwards; decrementing inside the test lets
    // the unsigned index reach 0 and skips an empty list.
    for (std::size_t i = history.count(); i-- > 0;) {
        if (std::optional<ChartPoint> point = ChartPointOf(history[i])) {
            points.push_back(std::move(*point));
        }
    }
    return points;
}
