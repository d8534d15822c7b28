#pragma once

#include <cstdint>

/// The shape of code page 936 bytes: ASCII, the single byte 0x80, and double-byte codes of a
/// lead byte followed by a trail byte. 0xFF starts no character.
namespace cp936 {

constexpr bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace cp936
