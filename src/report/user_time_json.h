#pragma once

#include <cstdint>
#include <string>

#include "refresh/user_time.h"

/// Appends the accounts' signed-in time as a JSON array, in the order of times.accounts: each an
/// object of name (UTF-8, as UserNameToUtf8 decodes a user name), seconds, days_used, and first
/// and last, the starts of its oldest and newest stretch in ISO 8601 with their offsets (null
/// where it has no known stretch); withAverage, then average_seconds, its seconds over its days
/// used rounded to the second (0 for none).
void AppendUserTimeJson(std::string& text, const UserTimes& times, bool withAverage = false);

/// Appends the accounts' time on one day as a JSON array: an object of name, seconds and unknown
/// for each account signed in that day or of unknown length on it; empty for a day of none.
void AppendDayUsersJson(std::string& text, const UserTimes& times, int64_t day);
