/*
 * Turns the raw bytes of a SYSTEMTIME into a count of seconds: the clock fields are range-checked
 * here, while DaysFromCivil judges whether the month and day exist in that year.
 */
#include "history/time/system_time.h"

#include "history/time/civil_date.h"
#include "shared/little_endian.h"

namespace {

int Field(std::span<const uint8_t> bytes, std::size_t index) {
    return ReadLe16(bytes.data() + 2 * index);
}

}  // namespace

std::optional<int64_t> SystemTimeSeconds(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSystemTimeSize) return std::nullopt;
    // Index 2, the day of the week, is passed over, so a wrong one refuses nothing.
    const int year = Field(bytes, 0), month = Field(bytes, 1), day = Field(bytes, 3);
    const int hour = Field(bytes, 4), minute = Field(bytes, 5), second = Field(bytes, 6);
    if (year < 1601 || year > 30827 || hour > 23 || minute > 59 || second > 59 ||
        Field(bytes, 7) > 999) {
        return std::nullopt;
    }
    const std::optional<int64_t> days = DaysFromCivil(year, month, day);
    if (!days) return std::nullopt;
    // 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
    return *days * 86400 + hour * 3600 + minute * 60 + second;
}
