#include "refresh/user_time.h"

// Placeholder bodies: the sums come with the sign-in rules of the scan.

UserTally::UserTally(LocalTimeRule localTime) : localTime_(localTime) {}

void UserTally::Add(const TVantorData&) {}

UserTimes UserTally::Result() const { return {}; }

UserTimes UserTimesOf(const TSessionList& history, LocalTimeRule localTime) {
    UserTally tally(localTime);
    for (const TVantorData& record : history) tally.Add(record);
    return tally.Result();
}

std::vector<UserDayPoint> GroupUserDays(const std::vector<UserDayPoint>& days, ChartPeriod) {
    return days;
}

int64_t SignedInSeconds(const TVantorData& record, const std::string& name) {
    for (const AccountSignIns& account : record.SignIns) {
        if (account.name != name) continue;
        int64_t sum = 0;
        for (const SignedInStretch& s : account.stretches) sum += int64_t{s.to} - s.from;
        return sum;
    }
    return 0;
}

std::string UserBarTip(const std::string& account, int64_t, int64_t, bool, ChartPeriod,
                       const VantorTexts&) {
    return account;
}
