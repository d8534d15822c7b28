/*
 * Writes a local time as ISO 8601 text with its UTC offset; one function appends to the caller's
 * string, and the other returns a new string filled by the first. The time is rounded to whole
 * Unix seconds, brought back to local time by adding the offset, and only then split into date and
 * time fields.
 */
#include "report/session_instants.h"

#include <cmath>
#include <cstdlib>

#include "history/time/date_time.h"

void AppendIsoDateTime(std::string& text, TDateTime local, int32_t offsetSeconds) {
    // Decoded from the whole second, so that a time just short of it is not shown a second early.
    const double second = static_cast<double>(UnixSeconds(local, offsetSeconds) + offsetSeconds);
    const DateTimeFields f = DecodeDateTime(kUnixEpochDay + second / 86400.0);
    const auto digits = [&text](int value, int count) {
        // Room for four digits, the most asked for; filled from the right, so 7 in two places
        // gives "07".
        char place[4];
        for (int i = count - 1; i >= 0; --i, value /= 10)
            place[i] = static_cast<char>('0' + value % 10);
        text.append(place, static_cast<std::size_t>(count));
    };
    digits(f.year, 4);
    text += '-';
    digits(f.month, 2);
    text += '-';
    digits(f.day, 2);
    text += 'T';
    digits(f.hour, 2);
    text += ':';
    digits(f.minute, 2);
    text += ':';
    digits(f.second, 2);
    // The sign is written apart from the digits, so -12600 gives "-03:30".
    const int magnitude = std::abs(offsetSeconds);
    text += offsetSeconds < 0 ? '-' : '+';
    digits(magnitude / 3600, 2);
    text += ':';
    digits(magnitude / 60 % 60, 2);
    if (magnitude % 60 != 0) {
        text += ':';
        digits(magnitude % 60, 2);
    }
}

std::string IsoDateTime(TDateTime local, int32_t offsetSeconds) {
    std::string text;
    AppendIsoDateTime(text, local, offsetSeconds);
    return text;
}
