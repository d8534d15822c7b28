#include "report/session_instants.h"

#include <cmath>
#include <cstdio>

#include "history/time/date_time.h"

namespace {

constexpr double kUnixEpochDay = 25569;  // 1970-01-01 as a TDateTime day number

}  // namespace

int64_t UnixSeconds(TDateTime local, int32_t offsetSeconds) {
    return std::llround((local - kUnixEpochDay) * 86400.0) - offsetSeconds;
}

std::string IsoDateTime(TDateTime local, int32_t offsetSeconds) {
    // Decoded from the whole second, so that a time just short of it is not shown a second early.
    const double second = static_cast<double>(UnixSeconds(local, offsetSeconds) + offsetSeconds);
    const DateTimeFields f = DecodeDateTime(kUnixEpochDay + second / 86400.0);
    const int magnitude = std::abs(offsetSeconds);
    char text[40];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", f.year,
                      f.month, f.day, f.hour, f.minute, f.second, offsetSeconds < 0 ? '-' : '+',
                      magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) {
        length += std::snprintf(text + length, sizeof text - length, ":%02d", magnitude % 60);
    }
    return std::string(text, static_cast<std::size_t>(length));
}
