/*
 * Reads the file front to back through one buffer, first the 4096-byte header and then chunk after
 * chunk of 65536 bytes. A short last chunk ends the loop uncounted, while a bad signature, bound
 * or record size ends the work on that chunk alone.
 */
#include "evtx_floor_walk.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

constexpr std::size_t kFileHeader = 4096, kChunk = 65536, kChunkHeader = 512;

uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t Crc(const uint8_t* p, std::size_t n, uint32_t crc = 0) {
    return static_cast<uint32_t>(crc32_z(crc, p, n));
}

}  // namespace

EvtxFloorWalk WalkEvtxFloor(const std::string& path, bool checksums) {
    EvtxFloorWalk walk;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(kChunk);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), kFileHeader)) return walk;
    walk.read = true;
    if (checksums) walk.sound += Crc(bytes.data(), 120) == Le32(bytes.data() + 124);
    while (in.read(reinterpret_cast<char*>(bytes.data()), kChunk)) {
        const uint8_t* chunk = bytes.data();
        if (std::memcmp(chunk, "ElfChnk", 8) != 0) continue;
        ++walk.chunks;
        const std::size_t end = Le32(chunk + 48);
        // Without these bounds the unsigned end - kChunkHeader below could wrap and the reads
        // could leave the buffer.
        if (end < kChunkHeader || end > kChunk) continue;
        if (checksums) {
            // The second CRC carries on from the first, so bytes 120 to 127, which hold the stored
            // sum, stay out.
            walk.sound +=
                Crc(chunk + 128, kChunkHeader - 128, Crc(chunk, 120)) == Le32(chunk + 124);
            walk.sound += Crc(chunk + kChunkHeader, end - kChunkHeader) == Le32(chunk + 52);
        }
        for (std::size_t at = kChunkHeader; at + 28 <= end;) {
            if (std::memcmp(chunk + at, "**\0\0", 4) != 0) break;
            const uint32_t size = Le32(chunk + at + 4);
            // The first two tests must come first: they keep the read of the trailing size inside
            // the chunk, and a size of at least 28 makes the loop advance.
            if (size < 28 || size > end - at || Le32(chunk + at + size - 4) != size) break;
            ++walk.records;
            at += size;
        }
    }
    return walk;
}
