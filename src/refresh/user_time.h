#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "history/session_history.h"
#include "history/time/local_time_rule.h"
#include "refresh/day_points.h"
#include "refresh/vantor_texts.h"

/// The signed-in awake time of one account over a history.
struct AccountTime {
    std::string name;      ///< as the account rule names it (code page 936 where the log's is)
    int64_t seconds = 0;   ///< signed-in awake seconds, the known stretches alone
    int64_t daysUsed = 0;  ///< local days on which it was signed in for a second or more
    /// UTC seconds of its first and last sign-in in the history, with the local offsets the zone
    /// rule gives them; 0 when it has no known stretch.
    uint32_t first = 0, last = 0;
    int32_t firstOffset = 0, lastOffset = 0;
};

/// The signed-in time of each account on one local day (or week, or month).
struct UserDayPoint {
    int64_t day = 0;  ///< its first day, in days since 1970-01-01
    /// Seconds of each account that day, by the account's place in UserTimes::accounts.
    std::vector<int64_t> seconds;
    /// Per account: a sign-in of unknown length touches the day, so it was signed in longer.
    std::vector<bool> unknown;
};

/// Every account's signed-in time and its days.
struct UserTimes {
    /// The accounts, by name (byte order of their code page 936 names).
    std::vector<AccountTime> accounts;
    /// Every day from the first to the last with a sign-in, oldest first, as DayPoints gives the
    /// awake days: a day with no sign-in holds zeros.
    std::vector<UserDayPoint> days;
};

/// Sums the SignIns of completed sessions, in any order, split at local midnight as DayTally
/// splits awake time, so that a day of 23 or 25 hours gets what the wall clock showed. Memory
/// grows with the accounts and the days, not with the sessions.
class UserTally {
  public:
    explicit UserTally(LocalTimeRule localTime);
    void Add(const TVantorData& record);
    UserTimes Result() const;

  private:
    struct Account {
        AccountTime total;
        DayTally days;
    };
    // Mutable: Result asks the zone rule, which caches, for the days.
    mutable LocalTimeRule localTime_;
    mutable std::map<std::string, Account> accounts_;  ///< by name
};

/// An account's seconds over its days used, rounded to the second; 0 for none.
int64_t AverageSecondsPerDayUsed(const AccountTime& account);

/// The user times of a completed history (newest first, as the list holds it).
UserTimes UserTimesOf(const TSessionList& history, LocalTimeRule localTime);

/// The days summed by period as GroupDays sums awake days; Day gives them as they are.
std::vector<UserDayPoint> GroupUserDays(const std::vector<UserDayPoint>& days, ChartPeriod period);

/// A session's signed-in seconds of the account name: the sum of its stretches there; 0 when it
/// has none.
int64_t SignedInSeconds(const TVantorData& record, const std::string& name);

/// The tip of one account's bar: 账户 日期 时/分 ("alice 2024-03-04 1 时5 分", a week as
/// "2024-03-04 起一周"), code page 936 (the account's name too, however the log gives it), as
/// PeriodChartPoints words the awake bars: 时长未知 for a time wholly unknown, and
/// ，另有时长未知的登录 after a time partly unknown.
std::string UserBarTip(const std::string& account, int64_t day, int64_t seconds, bool unknown,
                       ChartPeriod period, const VantorTexts& texts);
