// Zone lookups through the dynamic time-zone rules of Windows, which know the daylight-saving
// dates of each year.
#include <windows.h>

#include "history/time/local_time_rule.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;  // FILETIME counts 100 ns
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

// Like the C library's zone state that tzset fills: read once, then used by every lookup. The
// rules of the year last asked for are kept too, since fetching them reads the registry.
DYNAMIC_TIME_ZONE_INFORMATION zone;
bool zoneRead = false;
WORD rulesYear = 0;
TIME_ZONE_INFORMATION rules;

const TIME_ZONE_INFORMATION* RulesOfYear(WORD year) {
    if (year != rulesYear) {
        if (!GetTimeZoneInformationForYear(year, &zone, &rules)) return nullptr;
        rulesYear = year;
    }
    return &rules;
}

int64_t Ticks(const FILETIME& t) {
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<int64_t>(value.QuadPart);
}

}  // namespace

namespace local_time_platform {

void ReadZoneSettings() {
    zoneRead = GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
    rulesYear = 0;
}

bool ZoneOffsetAt(int64_t utcSeconds, int32_t& offsetSeconds) {
    if (!zoneRead || utcSeconds < -kSecondsFrom1601To1970) return false;
    ULARGE_INTEGER ticks;
    ticks.QuadPart =
        static_cast<ULONGLONG>((utcSeconds + kSecondsFrom1601To1970) * kTicksPerSecond);
    const FILETIME asUtc{ticks.LowPart, ticks.HighPart};
    // The rules of the stamp's own year, then the conversion by them: what
    // SystemTimeToTzSpecificLocalTimeEx does, which Wine does not have.
    SYSTEMTIME utc, local;
    FILETIME asLocal;
    if (!FileTimeToSystemTime(&asUtc, &utc)) return false;
    const TIME_ZONE_INFORMATION* year = RulesOfYear(utc.wYear);
    if (year == nullptr || !SystemTimeToTzSpecificLocalTime(year, &utc, &local) ||
        !SystemTimeToFileTime(&local, &asLocal)) {
        return false;
    }
    offsetSeconds = static_cast<int32_t>((Ticks(asLocal) - Ticks(asUtc)) / kTicksPerSecond);
    return true;
}

}  // namespace local_time_platform
