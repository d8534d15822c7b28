// Zone lookups through the C library's time-zone support (honours TZ).
#include <time.h>

#include "history/time/local_time_rule.h"

namespace local_time_platform {

void ReadZoneSettings() { tzset(); }

bool ZoneOffsetAt(int64_t utcSeconds, int32_t& offsetSeconds) {
    const auto instant = static_cast<time_t>(utcSeconds);
    struct tm local {};
    // A 32-bit time_t holds no stamp beyond 2038.
    if (static_cast<int64_t>(instant) != utcSeconds || localtime_r(&instant, &local) == nullptr) {
        return false;
    }
    offsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
    return true;
}

}  // namespace local_time_platform
