#pragma once

#include <cstdint>
#include <span>

// Little-endian fields of the saved logs' records; the caller guarantees the bytes. Inline, as
// the .evtx checksums read one per four bytes of a file.

inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline uint64_t ReadLe64(const uint8_t* p) {
    return uint64_t{ReadLe32(p)} | uint64_t{ReadLe32(p + 4)} << 32;
}

/// An unsigned field of any width up to eight bytes: all of bytes.
inline uint64_t ReadLe(std::span<const uint8_t> bytes) {
    uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
}
