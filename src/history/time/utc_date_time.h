#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Seconds since 1970-01-01 UTC of an XML date-time in UTC, "YYYY-MM-DDThh:mm:ss" with an
/// optional fraction (dropped) and a closing "Z"; nothing for any other text or a field out of
/// range.
std::optional<int64_t> ParseUtcDateTime(std::string_view text);
