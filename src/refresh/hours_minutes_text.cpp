/*
 * Integer division drops the leftover seconds, and the minutes are written even at zero: 3600
 * gives 1 hour and 0 minutes.
 */
#include "refresh/hours_minutes_text.h"

std::string HoursMinutesText(int64_t seconds, const std::string& hourUnit,
                             const std::string& minuteUnit) {
    const int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60;
    std::string text;
    if (hours > 0) text = std::to_string(hours) + hourUnit;
    return text + std::to_string(minutes) + minuteUnit;
}
