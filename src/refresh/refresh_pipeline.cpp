/*
 * Chains the steps of a refresh in a fixed order: the scan fills the history, completion writes
 * each record's run time, and the days and figures are then made from the completed records.
 */
#include "refresh/refresh_pipeline.h"

#include "shared/parallel_for.h"

RefreshFill FillRefresh(TSessionList& history, LocalTimeRule localTime, const VantorTexts& texts,
                        char timeSeparator, LogOrigin origin, bool compactRows) {
    RefreshFill fill;
    // Has to finish before the parallel part, since it can remove the last record and rewrites the
    // others, while both parts go through the same history.
    fill.list = CompleteSessions(history, texts, timeSeparator, origin, compactRows);
    // The days ask the zone's rules about every session and take the longest: the rest of the
    // fill goes beside them.
    ForEachInParallel(2, 2, [&](std::size_t part) {
        // The two parts write different members of fill, so they need no lock between them.
        if (part == 0) {
            fill.days = DayPoints(history, localTime);
            return;
        }
        fill.chart = RunTimeChartPoints(history);
        fill.users = UserTimesOf(history, localTime);
        fill.summary = ComputeSummary(history, fill.list.totalSeconds, texts);
    });
    return fill;
}

RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn,
                         LogOrigin origin) {
    RefreshResult result;
    result.scan = ScanEventLog(source, localTime, history);
    // Assigns the base part alone, so the scan outcome stored above is kept.
    static_cast<RefreshFill&>(result) =
        FillRefresh(history, localTime, texts, timeSeparator, origin);
    result.userColumn =
        NextUserColumnState(userColumn, result.list.historyWasEmpty, result.list.noUser);
    return result;
}
