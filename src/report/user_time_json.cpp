/*
 * Appends two JSON arrays built from UserTimes to a text the caller is composing: one over the
 * whole period, one for a single day. Both follow the order of times.accounts and decode names
 * with UserNameToUtf8. The day's figures carry no names, so they are matched to accounts by index.
 * Commas between objects are written here, those between keys by AppendJsonKey, whose true marks
 * an object's first key.
 */
#include "report/user_time_json.h"

#include "history/time/date_time.h"
#include "report/json_text.h"
#include "report/session_instants.h"
#include "shared/text_encoding.h"

namespace {

void AppendSignInJson(std::string& text, uint32_t stamp, int32_t offset) {
    // A stamp of 0 stands for no known sign-in, so it must not reach the conversion to a date.
    if (stamp == 0) {
        AppendJsonNull(text);
        return;
    }
    text += '"';
    AppendIsoDateTime(text, StampToLocal(stamp, offset), offset);
    text += '"';
}

}  // namespace

void AppendUserTimeJson(std::string& text, const UserTimes& times, bool withAverage) {
    text += '[';
    bool firstAccount = true;
    for (const AccountTime& account : times.accounts) {
        if (!firstAccount) text += ',';
        firstAccount = false;
        text += '{';
        AppendJsonKey(text, "name", true);
        AppendJsonString(text, UserNameToUtf8(account.name));
        AppendJsonKey(text, "seconds");
        AppendJsonNumber(text, account.seconds);
        AppendJsonKey(text, "days_used");
        AppendJsonNumber(text, account.daysUsed);
        if (withAverage) {
            AppendJsonKey(text, "average_seconds");
            AppendJsonNumber(text, AverageSecondsPerDayUsed(account));
        }
        AppendJsonKey(text, "first");
        AppendSignInJson(text, account.first, account.firstOffset);
        AppendJsonKey(text, "last");
        AppendSignInJson(text, account.last, account.lastOffset);
        text += '}';
    }
    text += ']';
}

void AppendDayUsersJson(std::string& text, const UserTimes& times, int64_t day) {
    text += '[';
    // The test for empty comes first because front and back need an element. A day outside the
    // range leaves the array empty.
    if (!times.days.empty() && day >= times.days.front().day && day <= times.days.back().day) {
        // Days are found by position, which needs one entry for every day in a row, unused ones
        // included: with a first day of 100, day 103 is entry 3.
        const UserDayPoint& point =
            times.days[static_cast<std::size_t>(day - times.days.front().day)];
        bool first = true;
        for (std::size_t a = 0; a < times.accounts.size(); ++a) {
            // An account with 0 seconds is still listed when its time that day is unknown; only
            // one with neither is left out.
            if (point.seconds[a] == 0 && !point.unknown[a]) continue;
            if (!first) text += ',';
            first = false;
            text += '{';
            AppendJsonKey(text, "name", true);
            AppendJsonString(text, UserNameToUtf8(times.accounts[a].name));
            AppendJsonKey(text, "seconds");
            AppendJsonNumber(text, point.seconds[a]);
            AppendJsonKey(text, "unknown");
            AppendJsonBool(text, static_cast<bool>(point.unknown[a]));
            text += '}';
        }
    }
    text += ']';
}
