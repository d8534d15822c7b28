#include "history/time/utc_date_time.h"

#include "history/time/civil_date.h"

std::optional<int64_t> ParseUtcTicks(std::string_view text) {
    // YYYY-MM-DDThh:mm:ss, then .fraction, then Z.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() < kShape.size() + 1 || text.back() != 'Z') return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const std::string_view fraction = text.substr(kShape.size(), text.size() - kShape.size() - 1);
    int64_t ticks = 0;
    if (!fraction.empty()) {
        if (fraction.size() < 2 || fraction[0] != '.') return std::nullopt;
        int64_t scale = kTicksPerSecond;
        for (char c : fraction.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            scale /= 10;
            ticks += (c - '0') * scale;
        }
    }
    const auto field = [&](std::size_t at, std::size_t width) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    const std::optional<int64_t> days = DaysFromCivil(field(0, 4), field(5, 2), field(8, 2));
    if (!days || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return (*days * 86400 + hour * 3600 + minute * 60 + second) * kTicksPerSecond + ticks;
}

std::optional<int64_t> ParseUtcDateTime(std::string_view text) {
    const std::optional<int64_t> ticks = ParseUtcTicks(text);
    if (!ticks) return std::nullopt;
    // Floor: a fraction never takes a time before 1970 back a second.
    return *ticks / kTicksPerSecond - (*ticks % kTicksPerSecond < 0);
}
