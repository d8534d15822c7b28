#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "history/session_history.h"

/// 1970-01-01 as a TDateTime day number.
inline constexpr int64_t kUnixEpochDay = 25569;

/// Calendar fields of a local date and time.
struct DateTimeFields {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 0;  ///< 0 = Sunday; filled by DecodeDateTime, ignored by EncodeDateTime
};

/// Thrown for calendar fields out of range.
class DateTimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Calendar fields to TDateTime (day number plus the time of day; subtracted for days before
/// 1899-12-30). Throws DateTimeError for fields out of range.
TDateTime EncodeDateTime(const DateTimeFields& f);

/// TDateTime to calendar fields, milliseconds rounded; a negative value keeps the time of day of
/// its absolute value. Throws DateTimeError outside years 1 to 9999.
DateTimeFields DecodeDateTime(TDateTime t);

/// The local TDateTime of a log record's UTC stamp (seconds since 1970, unsigned) with
/// offsetSeconds added, computed exactly and rounded once: equal sums give equal date-times and a
/// larger sum a larger one.
TDateTime StampToLocal(uint32_t timeGenerated, int64_t offsetSeconds);

/// The inverse: the instant of a local time that offsetSeconds were added to, in whole seconds
/// since 1970-01-01 00:00 UTC (with 0, the seconds of the same wall clock since then).
int64_t UnixSeconds(TDateTime local, int32_t offsetSeconds);

/// The same for an offset in whole minutes, as --offset gives it.
inline TDateTime EventTime(uint32_t timeGenerated, int32_t offsetMinutes) {
    return StampToLocal(timeGenerated, int64_t{offsetMinutes} * 60);
}

/// The UTC instant of a local date-time that offsetSeconds were added to.
inline TDateTime LocalToUtc(TDateTime local, int32_t offsetSeconds) {
    return local - offsetSeconds / 86400.0;
}

/// "yyyy-MM-dd hh:mm:ss", each colon being timeSeparator.
std::string FormatDateTimeText(TDateTime t, char timeSeparator);
/// The same text into text, in place of what it held: a row filled again keeps its room.
void AssignDateTimeText(std::string& text, TDateTime t, char timeSeparator);
/// "yyyy-MM-dd".
std::string FormatDateText(TDateTime t);
/// "hhnn": hour and minute of the time of day.
std::string FormatHourMinuteText(TDateTime t);
