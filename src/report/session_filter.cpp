/*
 * Parses the date bounds of the session filter from left to right. Each helper takes what it
 * recognises off the front of the text, so whatever remains is what the next step sees. Field
 * widths are fixed and nothing may be left over at the end.
 */
#include "report/session_filter.h"

#include "history/time/date_time.h"

namespace {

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

}  // namespace

std::optional<TDateTime> ParseFilterDate(std::string_view text, bool endOfDay) {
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
    if (text.empty()) {
        // An upper bound is inclusive, so a bare date must reach the last millisecond of its day
        // to keep the sessions that started during it.
        if (endOfDay) {
            f.hour = 23;
            f.minute = 59;
            f.second = 59;
            f.millisecond = 999;
        }
    } else {
        // Once a time follows, endOfDay has no effect: the bound is the moment given.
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
        if (!text.empty()) return std::nullopt;
    }
    // Only the digits have been checked so far; a month 13 or a 30 February gets this far and is
    // turned down by EncodeDateTime, whose exception becomes an empty result.
    try {
        return EncodeDateTime(f);
    } catch (const DateTimeError&) {
        return std::nullopt;
    }
}
