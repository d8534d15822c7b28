/*
 * Converts between calendar dates and day counts from 1970-01-01, which is day 0, by the standard
 * library's Gregorian calendar.
 */
#include "history/time/civil_date.h"

#include <chrono>

namespace chrono = std::chrono;

std::optional<int64_t> DaysFromCivil(int year, int month, int day) {
    // Checked before they are narrowed into the calendar's own fields.
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const chrono::year_month_day date{chrono::year{year},
                                      chrono::month{static_cast<unsigned>(month)},
                                      chrono::day{static_cast<unsigned>(day)}};
    // Catches days the month lacks: 29 February passes in 2024 but not in 2023.
    if (!date.ok()) return std::nullopt;
    return chrono::sys_days{date}.time_since_epoch().count();
}

CivilDate CivilFromDays(int64_t days) {
    // The caller keeps days within the calendar's years, -32767 to 32767.
    const chrono::year_month_day date{chrono::sys_days{chrono::days{days}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}
