// The clock through the Windows time and locale calls.
#include <windows.h>

#include "history/time/local_clock.h"

namespace {

DateTimeFields FromSystemTime(const SYSTEMTIME& t) {
    DateTimeFields f;
    f.year = t.wYear;
    f.month = t.wMonth;
    f.day = t.wDay;
    f.hour = t.wHour;
    f.minute = t.wMinute;
    f.second = t.wSecond;
    f.millisecond = t.wMilliseconds;
    f.dayOfWeek = t.wDayOfWeek;
    return f;
}

// SYSTEMTIME fields are unsigned 16-bit, so a plain cast would turn -1 into 65535. Throwing
// instead lets ComputeLocalOffset catch it and answer 0.
WORD ToWord(int value) {
    if (value < 0 || value > 0xFFFF) throw DateTimeError("field out of range");
    return static_cast<WORD>(value);
}

}  // namespace

namespace local_clock_platform {

DateTimeFields CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return FromSystemTime(now);
}

// FileTimeToLocalFileTime applies the offset in force now, not the one of the date given, so the
// result fits only fields that lie close to the present, as those of ComputeLocalOffset do.
DateTimeFields UtcFieldsToLocal(const DateTimeFields& utc) {
    SYSTEMTIME t;
    t.wYear = ToWord(utc.year);
    t.wMonth = ToWord(utc.month);
    t.wDayOfWeek = ToWord(utc.dayOfWeek);
    t.wDay = ToWord(utc.day);
    t.wHour = ToWord(utc.hour);
    t.wMinute = ToWord(utc.minute);
    t.wSecond = ToWord(utc.second);
    t.wMilliseconds = ToWord(utc.millisecond);
    FILETIME asUtc, asLocal;
    SYSTEMTIME local;
    // The three calls form a chain: each reads what the one before it filled, and the first
    // failure stops it.
    if (!SystemTimeToFileTime(&t, &asUtc) || !FileTimeToLocalFileTime(&asUtc, &asLocal) ||
        !FileTimeToSystemTime(&asLocal, &local)) {
        throw DateTimeError("time cannot be converted");
    }
    return FromSystemTime(local);
}

}  // namespace local_clock_platform

char RegionalTimeSeparator() {
    // LOCALE_STIME may be up to four characters; the program writes its first one.
    char separator[8] = {};
    const int written = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator,
                                       static_cast<int>(sizeof separator));
    // The count returned includes the closing null: 0 is a failure and 1 an empty separator, and
    // both give ':'.
    return written > 1 && separator[0] != '\0' ? separator[0] : ':';
}

uint64_t SecondsSinceSystemStart() { return GetTickCount64() / 1000; }
