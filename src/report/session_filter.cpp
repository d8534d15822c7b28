#include "report/session_filter.h"

#include <charconv>

#include "history/time/date_time.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The number of exactly digits characters at text's start, taken off it.
std::optional<int> TakeNumber(std::string_view& text, std::size_t digits) {
    // A failed match leaves the text untouched; a successful one shortens it, so "2024-03-05"
    // gives 2024 and leaves "-03-05".
    if (text.size() < digits) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return value;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// The local time of a UTC instant, by the clock's rule.
TDateTime LocalAt(int64_t utcSeconds, const FilterClock& clock) {
    return StampToLocal(0, utcSeconds + clock.offsetSecondsAt(utcSeconds));
}

// A day's first second, or with endOfDay its last.
void SetTimeOfDay(DateTimeFields& f, bool endOfDay) {
    f.hour = endOfDay ? 23 : 0;
    f.minute = endOfDay ? 59 : 0;
    f.second = endOfDay ? 59 : 0;
    f.millisecond = endOfDay ? 999 : 0;
}

// The local day daysBack before today, as a bound.
TDateTime LocalDay(int64_t daysBack, bool endOfDay, const FilterClock& clock) {
    DateTimeFields f = DecodeDateTime(LocalAt(clock.utcNow - daysBack * kSecondsPerDay, clock));
    SetTimeOfDay(f, endOfDay);
    return EncodeDateTime(f);
}

// "-7d", "+12h": a count of units from now. A count too large for the calendar is none.
std::optional<TDateTime> RelativeDate(std::string_view text, const FilterClock& clock) {
    const bool back = text.front() == '-';
    text.remove_prefix(1);
    if (text.size() < 2) return std::nullopt;
    int64_t unit = 0;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = kSecondsPerDay;
            break;
        case 'w':
            unit = 7 * kSecondsPerDay;
            break;
        default:
            return std::nullopt;
    }
    text.remove_suffix(1);
    // Ten thousand years is past any calendar date, and keeps the product within 64 bits.
    constexpr int64_t kMostSeconds = 10000 * 366 * kSecondsPerDay;
    int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || text.front() < '0' ||
        count > kMostSeconds / unit) {
        return std::nullopt;
    }
    return LocalAt(clock.utcNow + (back ? -count : count) * unit, clock);
}

// "yyyy-MM-dd" or "yyyy-MM-ddThh:mm[:ss]", either with a closing "Z".
std::optional<TDateTime> CalendarDate(std::string_view text, bool endOfDay,
                                      const FilterClock& clock) {
    DateTimeFields f;
    const auto year = TakeNumber(text, 4);
    if (!year || !TakeChar(text, '-')) return std::nullopt;
    const auto month = TakeNumber(text, 2);
    if (!month || !TakeChar(text, '-')) return std::nullopt;
    const auto day = TakeNumber(text, 2);
    if (!day) return std::nullopt;
    f.year = *year;
    f.month = *month;
    f.day = *day;
    if (text.empty() || text == "Z") {
        SetTimeOfDay(f, endOfDay);
    } else {
        if (!TakeChar(text, 'T') && !TakeChar(text, ' ')) return std::nullopt;
        const auto hour = TakeNumber(text, 2);
        if (!hour || !TakeChar(text, ':')) return std::nullopt;
        const auto minute = TakeNumber(text, 2);
        if (!minute) return std::nullopt;
        f.hour = *hour;
        f.minute = *minute;
        if (TakeChar(text, ':')) {
            const auto second = TakeNumber(text, 2);
            if (!second) return std::nullopt;
            f.second = *second;
        }
        if (!text.empty() && text != "Z") return std::nullopt;
    }
    if (text != "Z") return EncodeDateTime(f);
    // The fields are UTC: the bound is that instant's local time, its milliseconds kept apart
    // from the whole seconds, which the conversion would round.
    const int millisecond = f.millisecond;
    f.millisecond = 0;
    const int64_t utc = UnixSeconds(EncodeDateTime(f), 0);
    return LocalAt(utc, clock) + millisecond / (kSecondsPerDay * 1000.0);
}

}  // namespace

std::optional<TDateTime> ParseFilterDate(std::string_view text, bool endOfDay,
                                         const FilterClock& clock) {
    try {
        if (text == "now") return LocalAt(clock.utcNow, clock);
        if (text == "today") return LocalDay(0, endOfDay, clock);
        if (text == "yesterday") return LocalDay(1, endOfDay, clock);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return RelativeDate(text, clock);
        }
        return CalendarDate(text, endOfDay, clock);
    } catch (const DateTimeError&) {
        return std::nullopt;
    }
}
