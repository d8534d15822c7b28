#include "history/time/local_clock.h"

#include <string>

int32_t ComputeLocalOffset() {
    try {
        const TDateTime reference = EncodeDateTime(local_clock_platform::CurrentLocalTime());
        const DateTimeFields split = DecodeDateTime(reference);
        const TDateTime shifted = EncodeDateTime(local_clock_platform::UtcFieldsToLocal(split));
        const int sign = shifted > reference ? 1 : -1;
        // The time of day of the difference; a negative one reads as its absolute value.
        const std::string text = FormatHourMinuteText(shifted - reference);
        const int minutes = std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(2, 2));
        return sign * minutes;
    } catch (...) {
        return 0;
    }
}
