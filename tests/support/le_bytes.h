#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The one little-endian writer of the fixture files; the readers' own ReadLe32 is not used
// here, so that a slip in it is not mirrored by the files the tests feed it.

/// Writes the low size bytes of v at out[at], least significant first.
inline void PutLe(std::span<uint8_t> out, std::size_t at, uint32_t v, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void PutLe16(std::span<uint8_t> out, std::size_t at, uint16_t v) { PutLe(out, at, v, 2); }
inline void PutLe32(std::span<uint8_t> out, std::size_t at, uint32_t v) { PutLe(out, at, v, 4); }

/// Appends the low size bytes of v, least significant first.
inline void AppendLe(std::vector<uint8_t>& out, uint32_t v, std::size_t size) {
    out.resize(out.size() + size);
    PutLe(out, out.size() - size, v, size);
}

inline void AppendLe16(std::vector<uint8_t>& out, uint16_t v) { AppendLe(out, v, 2); }
inline void AppendLe32(std::vector<uint8_t>& out, uint32_t v) { AppendLe(out, v, 4); }

/// The low size bytes of v, least significant first.
inline std::vector<uint8_t> LeBytes(uint64_t v, std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    return bytes;
}
