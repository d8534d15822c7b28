#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Ticks of 100 ns in a second: the finest an .evtx time value gives.
inline constexpr int64_t kTicksPerSecond = 10'000'000;

/// Ticks of 100 ns since 1970-01-01 UTC (negative before it) of an XML date-time in UTC,
/// "YYYY-MM-DDThh:mm:ss" with an optional fraction (digits past the seventh dropped) and a
/// closing "Z"; nothing for any other text or a field out of range.
std::optional<int64_t> ParseUtcTicks(std::string_view text);

/// The whole seconds of ParseUtcTicks, the fraction dropped.
std::optional<int64_t> ParseUtcDateTime(std::string_view text);
