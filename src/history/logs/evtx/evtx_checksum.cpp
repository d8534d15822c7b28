/*
 * Passes the span to zlib's crc32_z, whose size_t length takes bytes.size() unnarrowed.
 */
#include "history/logs/evtx/evtx_checksum.h"

#include <zlib.h>

uint32_t EvtxCrc32(std::span<const uint8_t> bytes, uint32_t crc) {
    return static_cast<uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}
