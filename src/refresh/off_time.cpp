/*
 * Measures the gaps between sessions and sums run and off time for the awake share, taking every
 * difference between Unix seconds so that each time counts with its own record's offset.
 */
#include "refresh/off_time.h"

#include <algorithm>

#include "history/time/date_time.h"

std::optional<int64_t> OffSeconds(const TVantorData& newer, const TVantorData& older) {
    if (!IsTimeSet(newer.BootTime) || !IsTimeSet(older.ShutdownTime)) return std::nullopt;
    const int64_t off = UnixSeconds(newer.BootTime, newer.BootOffsetSeconds) -
                        UnixSeconds(older.ShutdownTime, older.ShutdownOffsetSeconds);
    if (off < 0) return std::nullopt;
    return off;
}

void OffTimeTally::Add(const TVantorData& record, std::optional<int64_t> offSeconds) {
    if (offSeconds) offSeconds_ += *offSeconds;
    runSeconds_ += record.RunSeconds;
    const bool booted = IsTimeSet(record.BootTime), shutDown = IsTimeSet(record.ShutdownTime);
    // A record with neither time has still added to the sums above, but it cannot widen the span.
    if (!booted && !shutDown) return;
    const int64_t start = booted ? UnixSeconds(record.BootTime, record.BootOffsetSeconds)
                                 : UnixSeconds(record.ShutdownTime, record.ShutdownOffsetSeconds);
    // Without a shutdown the session touches the span at its boot alone.
    const int64_t end =
        shutDown ? UnixSeconds(record.ShutdownTime, record.ShutdownOffsetSeconds) : start;
    // Both ends go through min and max because a clock set back can put the shutdown first: start
    // 500 and end 300 still give the span 300 to 500.
    first_ = first_ ? std::min(*first_, std::min(start, end)) : std::min(start, end);
    last_ = last_ ? std::max(*last_, std::max(start, end)) : std::max(start, end);
}

std::optional<double> OffTimeTally::AwakeShare() const {
    // first_ and last_ are set together, so testing first_ covers both.
    if (!first_ || *last_ <= *first_) return std::nullopt;
    // Sessions that overlap, where the clock moved, could sum to more than the span.
    return std::min(1.0, static_cast<double>(runSeconds_) / static_cast<double>(*last_ - *first_));
}
