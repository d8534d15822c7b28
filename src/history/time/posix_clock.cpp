// The clock on systems with the C library's time-zone support (honours TZ).
#include <time.h>

#include "history/time/local_clock.h"

namespace {

DateTimeFields FromTm(const struct tm& t, int millisecond) {
    DateTimeFields f;
    f.year = t.tm_year + 1900;
    f.month = t.tm_mon + 1;
    f.day = t.tm_mday;
    f.hour = t.tm_hour;
    f.minute = t.tm_min;
    // A leap second reads as the last ordinary second.
    f.second = t.tm_sec > 59 ? 59 : t.tm_sec;
    f.millisecond = millisecond;
    f.dayOfWeek = t.tm_wday;
    return f;
}

}  // namespace

namespace local_clock_platform {

DateTimeFields CurrentLocalTime() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    tzset();
    if (localtime_r(&now.tv_sec, &local) == nullptr) throw DateTimeError("no local time");
    return FromTm(local, static_cast<int>(now.tv_nsec / 1000000));
}

DateTimeFields UtcFieldsToLocal(const DateTimeFields& utc) {
    struct tm t {};
    t.tm_year = utc.year - 1900;
    t.tm_mon = utc.month - 1;
    t.tm_mday = utc.day;
    t.tm_hour = utc.hour;
    t.tm_min = utc.minute;
    t.tm_sec = utc.second;
    const time_t instant = timegm(&t);
    struct tm local {};
    if (instant == static_cast<time_t>(-1) || localtime_r(&instant, &local) == nullptr) {
        throw DateTimeError("time cannot be converted");
    }
    return FromTm(local, utc.millisecond);
}

}  // namespace local_clock_platform

char RegionalTimeSeparator() { return ':'; }

uint64_t SecondsSinceSystemStart() {
    // CLOCK_BOOTTIME keeps counting while the system is suspended, like the Windows tick count.
    struct timespec up {};
    if (clock_gettime(CLOCK_BOOTTIME, &up) != 0) return 0;
    return static_cast<uint64_t>(up.tv_sec);
}
