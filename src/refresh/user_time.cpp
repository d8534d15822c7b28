/*
 * Adds up how long each account was signed in, in total and by local day, and words the tip of an
 * account's bar. UserTally takes sessions one at a time through Add and keeps a total and a
 * DayTally for each name; Result then lays the separate day lists over one common run of days. In
 * what it returns, an account's position in accounts is also its index in the seconds and unknown
 * of each day, so the two must keep the same order. GroupUserDays keeps that indexing when it
 * merges days into weeks or months.
 */
#include "refresh/user_time.h"

#include <algorithm>
#include <utility>

#include "history/time/date_time.h"
#include "refresh/hours_minutes_text.h"
#include "shared/text_encoding.h"

UserTally::UserTally(LocalTimeRule localTime) : localTime_(localTime) {}

void UserTally::Add(const TVantorData& record) {
    const bool booted = IsTimeSet(record.BootTime), ended = IsTimeSet(record.ShutdownTime);
    const int64_t boot = booted ? UnixSeconds(record.BootTime, record.BootOffsetSeconds) : 0;
    // Without a shutdown time the end falls back to the boot, so the session shrinks to a single
    // moment.
    const int64_t end =
        ended ? UnixSeconds(record.ShutdownTime, record.ShutdownOffsetSeconds) : boot;
    for (const AccountSignIns& signIns : record.SignIns) {
        // The first record that names an account creates its entry; later ones find it and add to
        // it.
        auto [at, added] = accounts_.try_emplace(signIns.name, Account{{}, DayTally(localTime_)});
        Account& account = at->second;
        AccountTime& total = account.total;
        if (added) total.name = signIns.name;
        for (const SignedInStretch& s : signIns.stretches) {
            account.days.AddStretch(s.from, s.to);
            // Widened to 64 bits before subtracting, so the difference is signed and cannot wrap.
            total.seconds += int64_t{s.to} - s.from;
            // Sessions come in any order, so both ends are compared each time; 0 stands for no
            // stretch seen yet. The last is the latest start of a stretch, not its end.
            if (total.first == 0 || s.from < total.first) total.first = s.from;
            total.last = std::max(total.last, s.from);
        }
        if (signIns.unknown && (booted || ended)) {
            // Somewhere in the session, for a time it does not tell.
            account.days.AddUnknown(booted ? boot : end, std::max(boot, end));
        }
    }
}

UserTimes UserTally::Result() const {
    UserTimes out;
    std::vector<std::vector<DayPoint>> days;
    // Starting values that any real day replaces; if no account has a day, first stays above last
    // and Result returns without days.
    int64_t first = INT64_MAX, last = INT64_MIN;
    for (auto& [name, account] : accounts_) {
        AccountTime total = account.total;
        if (total.first != 0) {
            total.firstOffset = localTime_.OffsetSecondsAt(total.first);
            total.lastOffset = localTime_.OffsetSecondsAt(total.last);
        }
        std::vector<DayPoint> own = account.days.Days();
        // A day touched only by a sign-in of unknown length has 0 seconds and is not counted as
        // used.
        total.daysUsed =
            std::count_if(own.begin(), own.end(), [](const DayPoint& d) { return d.seconds > 0; });
        if (!own.empty()) {
            first = std::min(first, own.front().day);
            last = std::max(last, own.back().day);
        }
        out.accounts.push_back(std::move(total));
        days.push_back(std::move(own));
    }
    if (first > last) return out;
    const std::size_t accounts = out.accounts.size();
    for (int64_t day = first; day <= last; ++day) {
        // Filled with zeros and false for all accounts first, so the days on which an account has
        // no entry need no further step.
        out.days.push_back({day, std::vector<int64_t>(accounts, 0), std::vector<bool>(accounts)});
    }
    for (std::size_t a = 0; a < accounts; ++a) {
        for (const DayPoint& d : days[a]) {
            // The days run without gaps from first, so the distance from first is the index: the
            // day after first is at 1.
            UserDayPoint& point = out.days[static_cast<std::size_t>(d.day - first)];
            point.seconds[a] = d.seconds;
            point.unknown[a] = d.unknown;
        }
    }
    return out;
}

int64_t AverageSecondsPerDayUsed(const AccountTime& account) {
    // Adding half the divisor rounds to the nearest: 101 seconds over 3 days give 102 / 3 = 34,
    // where plain division gives 33.
    return account.daysUsed == 0 ? 0 : (account.seconds + account.daysUsed / 2) / account.daysUsed;
}

UserTimes UserTimesOf(const TSessionList& history, LocalTimeRule localTime) {
    UserTally tally(localTime);
    for (const TVantorData& record : history) tally.Add(record);
    return tally.Result();
}

std::vector<UserDayPoint> GroupUserDays(const std::vector<UserDayPoint>& days, ChartPeriod period) {
    if (period == ChartPeriod::Day) return days;
    std::vector<UserDayPoint> out;
    for (const UserDayPoint& d : days) {
        const int64_t start = PeriodStart(d.day, period);
        // Compares with the last group alone, which is enough because the days come oldest first
        // and those of one period are adjacent. In weeks, Wednesday 2024-03-06 joins the group of
        // Monday 2024-03-04.
        if (out.empty() || out.back().day != start) {
            out.push_back({start, std::vector<int64_t>(d.seconds.size(), 0),
                           std::vector<bool>(d.unknown.size())});
        }
        UserDayPoint& sum = out.back();
        for (std::size_t a = 0; a < d.seconds.size() && a < sum.seconds.size(); ++a) {
            sum.seconds[a] += d.seconds[a];
        }
        for (std::size_t a = 0; a < d.unknown.size() && a < sum.unknown.size(); ++a) {
            sum.unknown[a] = sum.unknown[a] || d.unknown[a];
        }
    }
    return out;
}

int64_t SignedInSeconds(const TVantorData& record, const std::string& name) {
    for (const AccountSignIns& account : record.SignIns) {
        if (account.name == name) return account.Seconds();
    }
    return 0;
}

std::string UserBarTip(const std::string& account, int64_t day, int64_t seconds, bool unknown,
                       ChartPeriod period, const VantorTexts& texts) {
    // The log gives a name as UTF-8 (a saved .evtx) or in its code page; the tip is code page 936.
    std::string tip = Utf8ToCp936(UserNameToUtf8(account)) + ' ' + PeriodLabel(day, period) + ' ';
    if (period == ChartPeriod::Week) tip += texts.FWeekFrom + ' ';
    // Unknown time with no known seconds replaces the duration; with some known, the duration is
    // written and the note follows it.
    if (unknown && seconds == 0) return tip + texts.FUnknownRunTime;
    tip += HoursMinutesText(seconds, texts.suffixes.hour, texts.suffixes.minute);
    if (unknown) tip += texts.FPartlyUnknownSignIn;
    return tip;
}
