/*
 * Builds one stacked bar per period from the grouped user days, adding each shown account's hours,
 * tip line and unknown mark to the bar as its segment is made.
 */
#include "refresh/user_chart_points.h"

#include <algorithm>

std::vector<ChartPoint> UserChartPoints(const UserTimes& users, ChartPeriod period,
                                        const VantorTexts& texts) {
    std::vector<ChartPoint> points;
    for (const UserDayPoint& day : GroupUserDays(users.days, period)) {
        ChartPoint& point = points.emplace_back();
        point.label = PeriodLabel(day.day, period);
        // The shorter length bounds the loop, so accounts and day.seconds are both indexed within
        // range.
        const std::size_t count = std::min(users.accounts.size(), day.seconds.size());
        for (std::size_t account = 0; account < count; ++account) {
            const int64_t seconds = day.seconds[account];
            const bool unknown = account < day.unknown.size() && day.unknown[account];
            // Skipped accounts leave no gap in segments, so a segment's position is not its
            // account's index; segment.account keeps that.
            if (seconds <= 0 && !unknown) continue;
            ChartSegment& segment = point.segments.emplace_back();
            segment.account = account;
            // An account with only unknown time gets a segment of 0 hours, which still carries its
            // tip.
            segment.hours = static_cast<double>(std::max<int64_t>(seconds, 0)) / 3600;
            segment.tip =
                UserBarTip(users.accounts[account].name, day.day, seconds, unknown, period, texts);
            point.hours += segment.hours;
            point.unknown = point.unknown || unknown;
            if (!point.tip.empty()) point.tip += '\n';
            point.tip += segment.tip;
        }
    }
    return points;
}
