#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The shape of code page 936 bytes: ASCII, the single byte 0x80, and double-byte codes of a
/// lead byte followed by a trail byte. 0xFF starts no character.
namespace cp936 {

constexpr bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

/// The double-byte codes counted in code order: 126 lead bytes of 190 trail bytes each.
inline constexpr std::size_t kTrailsPerLead = 190;
inline constexpr std::size_t kPairCount = 126 * kTrailsPerLead;

/// A trail byte's place among the trail bytes, 0 to 189.
constexpr std::size_t TrailOrdinal(uint8_t trail) { return trail - 0x40u - (trail > 0x7F); }
constexpr std::size_t PairIndex(uint8_t lead, uint8_t trail) {
    return (lead - 0x81u) * kTrailsPerLead + TrailOrdinal(trail);
}
constexpr uint8_t LeadOf(std::size_t index) {
    return static_cast<uint8_t>(0x81 + index / kTrailsPerLead);
}
constexpr uint8_t TrailOf(std::size_t index) {
    const std::size_t ordinal = index % kTrailsPerLead;
    return static_cast<uint8_t>(0x40 + ordinal + (ordinal >= 0x3F));  // past 0x7F
}

}  // namespace cp936

/// The character of every double-byte code, by cp936::PairIndex, as this platform decodes code
/// page 936 (the code-page calls on Windows, iconv elsewhere), matching Windows' own table
/// everywhere; 0 for a code it decodes to nothing. Slow: called once, by the converter.
std::vector<char16_t> PlatformCp936Pairs();
