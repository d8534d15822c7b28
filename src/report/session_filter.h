#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/session_history.h"

/// Which sessions a report keeps (--since, --until, -n): those that started (booted, or ended
/// where the boot is missing) from since to until, both in local time and both included, and of
/// them the newest count. An empty filter keeps every session.
struct SessionFilter {
    std::optional<TDateTime> since, until;
    std::optional<std::size_t> count;

    /// True when the filter keeps every session.
    bool KeepsAll() const { return !since && !until && !count; }
    /// True when a session with this start is in the time range.
    bool InRange(TDateTime start) const {
        return (!since || start >= *since) && (!until || start <= *until);
    }
};

/// What a date given relative to now, or in UTC, is read by.
struct FilterClock {
    int64_t utcNow = 0;  ///< the instant now, in seconds since 1970-01-01 UTC
    /// Seconds to add to a UTC instant (seconds since 1970) for the local time of that instant.
    std::function<int32_t(int64_t)> offsetSecondsAt;
};

/// A date as a user types it, in local time, as TDateTime: "yyyy-MM-dd", "yyyy-MM-ddThh:mm[:ss]"
/// (or a space for the T), either with a closing "Z" for UTC; "today" and "yesterday"; "now";
/// or a signed count of s, m, h, d or w from now ("-7d", "-12h", "+30m"). A date alone, today
/// and yesterday are their first second, or with endOfDay their last. Nothing for a text of
/// another form or a date that does not exist.
std::optional<TDateTime> ParseFilterDate(std::string_view text, bool endOfDay,
                                         const FilterClock& clock);
