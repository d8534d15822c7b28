#pragma once

#include <cstdint>
#include <string>

/// Whole hours and minutes of seconds, truncated, each count followed by its unit, the hours
/// left out below one hour: "9 时39 分" with the units " 时" and " 分", "50 分" (code page 936
/// when the units are).
std::string HoursMinutesText(int64_t seconds, const std::string& hourUnit,
                             const std::string& minuteUnit);
