#include "history/time/durations.h"

#include <charconv>
#include <cmath>

namespace {

double Span(TDateTime a, TDateTime b) { return a >= b ? a - b : b - a; }

// The whole units in a span of them, not negative. A date-time is a double, so one made from a
// whole-second stamp lies a rounding error off its true value, and the span of two lies a few
// microseconds above or below the true one: less than a millisecond short of a whole unit counts
// as that unit, and otherwise the span is truncated.
int64_t WholeUnits(double units, double millisecond) {
    const double whole = std::ceil(units);
    return static_cast<int64_t>(whole - units < millisecond ? whole : units);
}

}  // namespace

int64_t WholeDaysBetween(TDateTime a, TDateTime b) {
    return WholeUnits(Span(a, b), 1.0 / 86400000.0);
}

int64_t WholeSecondsBetween(TDateTime a, TDateTime b) {
    return WholeUnits(Span(a, b) * 86400.0, 0.001);
}

std::string FormatDuration(int64_t Seconds, const DurationSuffixes& suffixes) {
    const int64_t s = Seconds;
    int64_t days = 0, hours = 0, minutes = 0, secs = 0;
    if (s > 86400) days = s / 86400;
    if (s > 3600) hours = (s - days * 86400) / 3600;
    if (s > 60) minutes = (s - days * 86400 - hours * 3600) / 60;
    if (s > 1) secs = s - days * 86400 - hours * 3600 - minutes * 60;

    // Appended in place: a list fill formats one run time per session.
    std::string text;
    const auto put = [&text](int64_t count, const std::string& suffix) {
        if (count <= 0) return;
        char digits[20];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
        text += suffix;
    };
    put(days, suffixes.day);
    put(hours, suffixes.hour);
    put(minutes, suffixes.minute);
    put(secs, suffixes.second);
    return text;
}
