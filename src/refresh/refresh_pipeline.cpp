#include "refresh/refresh_pipeline.h"

namespace {

// rows[i] shows history[i], as CompleteSessions gives them.
void FillSignedInTimes(const TSessionList& history, std::vector<SessionRow>& rows) {
    for (std::size_t i = 0; i < rows.size() && i < history.count(); ++i) {
        const TVantorData& record = history[i];
        std::vector<AccountSeconds>& times = rows[i].signedIn;
        for (const AccountSignIns& account : record.SignIns) {
            times.push_back({account.name, SignedInSeconds(record, account.name), account.unknown});
        }
    }
}

}  // namespace

RefreshFill FillRefresh(TSessionList& history, LocalTimeRule localTime, const VantorTexts& texts,
                        char timeSeparator, LogOrigin origin) {
    RefreshFill fill;
    fill.list = CompleteSessions(history, texts, timeSeparator, origin);
    FillSignedInTimes(history, fill.list.rows);
    fill.chart = RunTimeChartPoints(history);
    fill.days = DayPoints(history, localTime);
    fill.users = UserTimesOf(history, localTime);
    fill.summary = ComputeSummary(history, fill.list.totalSeconds, texts);
    return fill;
}

RefreshResult RunRefresh(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const VantorTexts& texts, char timeSeparator, UserColumnState userColumn,
                         LogOrigin origin) {
    RefreshResult result;
    result.scan = ScanEventLog(source, localTime, history);
    static_cast<RefreshFill&>(result) =
        FillRefresh(history, localTime, texts, timeSeparator, origin);
    result.userColumn =
        NextUserColumnState(userColumn, result.list.historyWasEmpty, result.list.noUser);
    return result;
}
