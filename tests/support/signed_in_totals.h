#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/session_history.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_rows.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"

/// Each account's signed-in seconds over a scanned history completed as the list completes it,
/// "name seconds" in the accounts' order, and the same of its one day when it spans one.
struct SignedInTotals {
    std::vector<std::string> accounts, oneDay;
};

inline SignedInTotals TotalsOf(TSessionList& history) {
    CompleteSessions(history, DefaultVantorTexts(), ':', LogOrigin::Saved);
    const UserTimes times = UserTimesOf(history, LocalTimeRule::Fixed(0));
    SignedInTotals totals;
    for (std::size_t a = 0; a < times.accounts.size(); ++a) {
        const std::string& name = times.accounts[a].name;
        totals.accounts.push_back(name + ' ' + std::to_string(times.accounts[a].seconds));
        if (times.days.size() == 1) {
            totals.oneDay.push_back(name + ' ' + std::to_string(times.days[0].seconds[a]));
        }
    }
    return totals;
}
