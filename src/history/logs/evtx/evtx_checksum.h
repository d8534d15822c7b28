#pragma once

#include <cstdint>
#include <span>

/// The CRC-32 (IEEE 802.3, as zlib) of bytes, continuing from crc, which .evtx files keep for
/// their header, each chunk's header and each chunk's records.
uint32_t EvtxCrc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
