#pragma once

#include <cstdint>
#include <string>

#include "history/session_history.h"

/// Whole days between two date-times, either order: the absolute difference truncated, except
/// that a span less than a millisecond short of a whole day counts as that day.
int64_t WholeDaysBetween(TDateTime a, TDateTime b);

/// Whole seconds between two date-times, either order: |a - b| * 86400 truncated, except that a
/// span less than a millisecond short of a whole second counts as that second. So two date-times
/// made from stamps N seconds apart give exactly N, whatever the rounding of their doubles.
int64_t WholeSecondsBetween(TDateTime a, TDateTime b);

/// The four duration suffixes, each a blank and one character in code page 936.
struct DurationSuffixes {
    std::string day, hour, minute, second;
};

/// Days, hours, minutes and seconds of Seconds, each count only when Seconds exceeds its unit,
/// zero counts left out; empty for 1 or less.
std::string FormatDuration(int64_t Seconds, const DurationSuffixes& suffixes);
