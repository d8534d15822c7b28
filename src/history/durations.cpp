/*
 * Measures the time between two moments, in either order, and writes a count of seconds as text
 * with the caller's suffixes.
 */
#include "history/durations.h"

#include <charconv>

namespace {

double Span(TDateTime a, TDateTime b) { return a >= b ? a - b : b - a; }

}  // namespace

int64_t WholeDaysBetween(TDateTime a, TDateTime b) { return static_cast<int64_t>(Span(a, b)); }

int64_t WholeSecondsBetween(TDateTime a, TDateTime b) {
    // TDateTime counts days, so 86400 turns them into seconds; the cast drops the fraction.
    const double product = Span(a, b) * 86400.0;
    return static_cast<int64_t>(product);
}

// Zero parts are left out, and a negative count gives empty text. 90061 gives 1 of each unit:
// 86400 + 3600 + 60 + 1.
std::string FormatDuration(int32_t Seconds, const DurationSuffixes& suffixes) {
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
