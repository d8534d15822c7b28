#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// The size of a Windows SYSTEMTIME: eight little-endian 16-bit fields, year, month, day of
/// the week, day, hour, minute, second and millisecond.
inline constexpr std::size_t kSystemTimeSize = 16;

/// Seconds since 1970-01-01 (earlier times negative) of the SYSTEMTIME at the start of bytes,
/// the milliseconds dropped and the day of the week not read; nothing when fewer than 16 bytes
/// are given or a field is out of range (a year outside 1601 to 30827, a day the month does
/// not have).
std::optional<int64_t> SystemTimeSeconds(std::span<const uint8_t> bytes);
