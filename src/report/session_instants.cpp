#include "report/session_instants.h"

#include <cstdlib>

#include "history/time/civil_date.h"
#include "history/time/date_time.h"

namespace {

constexpr int64_t kDaySeconds = 86400;

void PutDigits(char* place, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10)
        place[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

void AppendIsoDateTime(std::string& text, TDateTime local, int32_t offsetSeconds) {
    // Decoded from the whole second, so that a time just short of it is not shown a second early.
    const int64_t second = UnixSeconds(local, offsetSeconds) + offsetSeconds;
    DateTimeFields f;
    if (second >= -kUnixEpochDay * kDaySeconds) {
        // From 1899-12-30 on, the day and the time of day are the whole second's own quotient
        // and remainder, without the double of DecodeDateTime.
        const CivilDate date = CivilFromDays(second / kDaySeconds - (second % kDaySeconds < 0));
        if (date.year > 9999) throw DateTimeError("date-time out of range");
        const int64_t ofDay = (second % kDaySeconds + kDaySeconds) % kDaySeconds;
        f.year = date.year;
        f.month = date.month;
        f.day = date.day;
        f.hour = static_cast<int>(ofDay / 3600);
        f.minute = static_cast<int>(ofDay / 60 % 60);
        f.second = static_cast<int>(ofDay % 60);
    } else {
        f = DecodeDateTime(kUnixEpochDay + static_cast<double>(second) / 86400.0);
    }
    // "YYYY-MM-DDTHH:MM:SS+HH:MM:SS" at most, appended at once.
    char piece[28];
    PutDigits(piece, f.year, 4);
    piece[4] = '-';
    PutDigits(piece + 5, f.month, 2);
    piece[7] = '-';
    PutDigits(piece + 8, f.day, 2);
    piece[10] = 'T';
    PutDigits(piece + 11, f.hour, 2);
    piece[13] = ':';
    PutDigits(piece + 14, f.minute, 2);
    piece[16] = ':';
    PutDigits(piece + 17, f.second, 2);
    const int magnitude = std::abs(offsetSeconds);
    piece[19] = offsetSeconds < 0 ? '-' : '+';
    PutDigits(piece + 20, magnitude / 3600, 2);
    piece[22] = ':';
    PutDigits(piece + 23, magnitude / 60 % 60, 2);
    std::size_t used = 25;
    if (magnitude % 60 != 0) {
        piece[25] = ':';
        PutDigits(piece + 26, magnitude % 60, 2);
        used = 28;
    }
    text.append(piece, used);
}

std::string IsoDateTime(TDateTime local, int32_t offsetSeconds) {
    std::string text;
    AppendIsoDateTime(text, local, offsetSeconds);
    return text;
}
