#include "history/time/date_time.h"

#include <cmath>

#include "history/time/civil_date.h"

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Digits by hand rather than snprintf, which costs more than the rest of a list row. Every field
// a decoded date-time gives is non-negative and fits its width.
void PutDigits(char* at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

// "yyyy-MM-dd" into the first 10 characters of at.
void PutDate(char* at, const DateTimeFields& f) {
    PutDigits(at, f.year, 4);
    at[4] = '-';
    PutDigits(at + 5, f.month, 2);
    at[7] = '-';
    PutDigits(at + 8, f.day, 2);
}

}  // namespace

TDateTime EncodeDateTime(const DateTimeFields& f) {
    const std::optional<int64_t> days = DaysFromCivil(f.year, f.month, f.day);
    if (!days || f.year < 1 || f.year > 9999 || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59 || f.millisecond < 0 ||
        f.millisecond > 999) {
        throw DateTimeError("date or time field out of range");
    }
    const int64_t day = *days + kUnixEpochDay;
    const double timeOfDay =
        static_cast<double>(f.hour * 3600000 + f.minute * 60000 + f.second * 1000 + f.millisecond) /
        static_cast<double>(kMsPerDay);
    return day >= 0 ? static_cast<double>(day) + timeOfDay : static_cast<double>(day) - timeOfDay;
}

DateTimeFields DecodeDateTime(TDateTime t) {
    const double scaled = std::round(t * static_cast<double>(kMsPerDay));
    // Beyond 9999-12-31 or before 0001-01-01 there is no calendar date to give.
    if (!(std::fabs(scaled) < 3.2e14)) throw DateTimeError("date-time out of range");
    const int64_t count = static_cast<int64_t>(scaled);
    const int64_t magnitude = count < 0 ? -count : count;
    const int64_t dayNumber = count < 0 ? -(magnitude / kMsPerDay) : magnitude / kMsPerDay;
    const int64_t timeOfDay = magnitude % kMsPerDay;

    DateTimeFields f;
    const CivilDate date = CivilFromDays(dayNumber - kUnixEpochDay);
    f.year = date.year;
    f.month = date.month;
    f.day = date.day;
    if (f.year < 1 || f.year > 9999) throw DateTimeError("date-time out of range");
    f.hour = static_cast<int>(timeOfDay / 3600000);
    f.minute = static_cast<int>(timeOfDay / 60000 % 60);
    f.second = static_cast<int>(timeOfDay / 1000 % 60);
    f.millisecond = static_cast<int>(timeOfDay % 1000);
    // 1899-12-30 was a Saturday.
    f.dayOfWeek = static_cast<int>(((dayNumber % 7) + 7 + 6) % 7);
    return f;
}

int64_t UnixSeconds(TDateTime local, int32_t offsetSeconds) {
    return std::llround((local - kUnixEpochDay) * 86400.0) - offsetSeconds;
}

TDateTime StampToLocal(uint32_t timeGenerated, int64_t offsetSeconds) {
    // One exact integer, one correctly rounded division: the stored value is the nearest double
    // to the true time, whatever the compiler's long double is.
    const int64_t seconds =
        kUnixEpochDay * 86400 + static_cast<int64_t>(timeGenerated) + offsetSeconds;
    return static_cast<double>(seconds) / 86400.0;
}

std::string FormatDateTimeText(TDateTime t, char timeSeparator) {
    std::string text;
    AssignDateTimeText(text, t, timeSeparator);
    return text;
}

void AssignDateTimeText(std::string& text, TDateTime t, char timeSeparator) {
    const DateTimeFields f = DecodeDateTime(t);
    char chars[19];
    PutDate(chars, f);
    chars[10] = ' ';
    PutDigits(chars + 11, f.hour, 2);
    chars[13] = timeSeparator;
    PutDigits(chars + 14, f.minute, 2);
    chars[16] = timeSeparator;
    PutDigits(chars + 17, f.second, 2);
    text.assign(chars, sizeof chars);
}

std::string FormatDateText(TDateTime t) {
    char text[10];
    PutDate(text, DecodeDateTime(t));
    return std::string(text, sizeof text);
}

std::string FormatHourMinuteText(TDateTime t) {
    const DateTimeFields f = DecodeDateTime(t);
    char text[4];
    PutDigits(text, f.hour, 2);
    PutDigits(text + 2, f.minute, 2);
    return std::string(text, sizeof text);
}
