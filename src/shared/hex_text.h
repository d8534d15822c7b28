#pragma once

#include <cstdint>
#include <string>

/// value as the readers' messages write offsets and sizes: "0x" and upper-case hex digits
/// without leading zeros ("0x1A", "0x0").
std::string Hex(uint64_t value);
