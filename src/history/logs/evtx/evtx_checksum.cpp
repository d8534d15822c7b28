#include "history/logs/evtx/evtx_checksum.h"

#include <array>

#include "shared/little_endian.h"

namespace {

// Sixteen tables, so that sixteen bytes are taken at a step (slicing-by-16): the checksums of
// the records are most of the time a sound chunk takes.
constexpr std::size_t kSlice = 16;
using Tables = std::array<std::array<uint32_t, 256>, kSlice>;

constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        for (std::size_t k = 1; k < kSlice; ++k) {
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();

}  // namespace

uint32_t EvtxCrc32(std::span<const uint8_t> bytes, uint32_t crc) {
    crc = ~crc;
    const uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    const auto& t = kTables;
    for (; n >= kSlice; n -= kSlice, p += kSlice) {
        const uint32_t a = crc ^ ReadLe32(p), b = ReadLe32(p + 4), c = ReadLe32(p + 8),
                       d = ReadLe32(p + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
