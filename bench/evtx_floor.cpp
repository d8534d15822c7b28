// evtx_floor headers|checksums FILE: what any reader of a .evtx must do at the least, as a
// process of its own to time beside vantor-report. "headers" reads every chunk and walks its
// header and its records' headers; "checksums" does that and takes zlib's CRC-32 of the file
// header, of each chunk's header and of each chunk's records, as a reader that checks the file
// must. Prints the chunks and records it walked.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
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

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::string_view(argv[1]) != "headers" && std::string_view(argv[1]) != "checksums")) {
        std::fprintf(stderr, "usage: evtx_floor headers|checksums FILE\n");
        return 2;
    }
    const bool checksums = std::string_view(argv[1]) == "checksums";
    std::ifstream in(argv[2], std::ios::binary);
    std::vector<uint8_t> bytes(kChunk);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), kFileHeader)) {
        std::fprintf(stderr, "evtx_floor: cannot read %s\n", argv[2]);
        return 1;
    }
    uint64_t chunks = 0, records = 0, sound = 0;
    if (checksums) sound += Crc(bytes.data(), 120) == Le32(bytes.data() + 124);
    while (in.read(reinterpret_cast<char*>(bytes.data()), kChunk)) {
        if (std::memcmp(bytes.data(), "ElfChnk", 8) != 0) continue;
        ++chunks;
        const uint8_t* chunk = bytes.data();
        const std::size_t end = Le32(chunk + 48);
        if (end < kChunkHeader || end > kChunk) continue;
        if (checksums) {
            const uint32_t header = Crc(chunk + 128, kChunkHeader - 128, Crc(chunk, 120));
            sound += header == Le32(chunk + 124);
            sound += Crc(chunk + kChunkHeader, end - kChunkHeader) == Le32(chunk + 52);
        }
        for (std::size_t at = kChunkHeader; at + 28 <= end;) {
            if (std::memcmp(chunk + at, "**\0\0", 4) != 0) break;
            const uint32_t size = Le32(chunk + at + 4);
            if (size < 28 || size > end - at || Le32(chunk + at + size - 4) != size) break;
            ++records;
            at += size;
        }
    }
    std::printf("%llu chunks, %llu records", static_cast<unsigned long long>(chunks),
                static_cast<unsigned long long>(records));
    if (checksums) std::printf(", %llu checksums hold", static_cast<unsigned long long>(sound));
    std::printf("\n");
    return 0;
}
