#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// The binary form of a SID written as text in the standard form ("S-1-5-21-..."), as the
/// values of Windows Vista's events give it: "S-1-", the identifier authority and 0 to 15
/// sub-authorities, each a decimal number without sign that fits its field (48 and 32 bits).
/// Nothing for any other text, so that what it gives is always a valid SID.
std::optional<std::vector<uint8_t>> SidFromString(std::string_view text);
