#pragma once

#include <cstdint>
#include <optional>

/// A date of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 1970, month = 1, day = 1;
};

/// Days from 1970-01-01 to year-month-day (earlier dates negative); nothing when the month or
/// the day is out of range for that year (February 29 only in a leap year) or the year lies
/// outside -32767 to 32767.
std::optional<int64_t> DaysFromCivil(int year, int month, int day);

/// The date days after 1970-01-01; days within the years -32767 to 32767.
CivilDate CivilFromDays(int64_t days);
