#include "history/time/date_time.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kUnixEpochDay = 25569;  // 1970-01-01 as a TDateTime day number

// Days since 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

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
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
        f.day > DaysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 ||
        f.minute > 59 || f.second < 0 || f.second > 59 || f.millisecond < 0 ||
        f.millisecond > 999) {
        throw DateTimeError("date or time field out of range");
    }
    const int64_t day = DaysFromCivil(f.year, f.month, f.day) + kUnixEpochDay;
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
    CivilFromDays(dayNumber - kUnixEpochDay, f.year, f.month, f.day);
    if (f.year < 1 || f.year > 9999) throw DateTimeError("date-time out of range");
    f.hour = static_cast<int>(timeOfDay / 3600000);
    f.minute = static_cast<int>(timeOfDay / 60000 % 60);
    f.second = static_cast<int>(timeOfDay / 1000 % 60);
    f.millisecond = static_cast<int>(timeOfDay % 1000);
    // 1899-12-30 was a Saturday.
    f.dayOfWeek = static_cast<int>(((dayNumber % 7) + 7 + 6) % 7);
    return f;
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
