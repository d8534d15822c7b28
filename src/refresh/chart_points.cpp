#include "refresh/chart_points.h"

#include "history/date_time.h"

std::vector<ChartPoint> RunTimeChartPoints(const TSessionList& history) {
    std::vector<ChartPoint> points;
    points.reserve(history.count());
    for (std::size_t i = history.count(); i-- > 0;) {
        const TVantorData& record = history[i];
        if (!(record.BootTime > 0)) continue;
        points.push_back(
            {static_cast<double>(record.RunSeconds) / 3600.0, FormatDateText(record.BootTime)});
    }
    return points;
}
