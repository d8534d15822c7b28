#include "refresh/refresh_pipeline.h"

RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn,
                         LogOrigin origin) {
    RefreshResult result;
    result.scan = ScanEventLog(source, localTime, history);
    result.list = CompleteSessions(history, texts, timeSeparator, origin);
    result.userColumn =
        NextUserColumnState(userColumn, result.list.historyWasEmpty, result.list.noUser);
    result.chart = RunTimeChartPoints(history);
    result.days = DayPoints(history, localTime);
    result.summary = ComputeSummary(history, result.list.totalSeconds, texts);
    return result;
}
