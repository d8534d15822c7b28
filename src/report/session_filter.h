#pragma once

#include <cstddef>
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

/// A local date "yyyy-MM-dd" or date-time "yyyy-MM-ddThh:mm[:ss]" (or a space for the T) as
/// TDateTime; a date alone is its first second, or with endOfDay its last. Nothing for a text of
/// another form or a date that does not exist.
std::optional<TDateTime> ParseFilterDate(std::string_view text, bool endOfDay);
