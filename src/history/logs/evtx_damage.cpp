/*
 * Finds the first structural fault in an event log file and puts it into words. DescribeEvtxDamage
 * reads the file once from front to back: the header block, then the chunks that are both counted
 * and wholly present, each judged by ChunkIsSound. Only after them does it compare the header's
 * count with the file's length and with the chunk numbers. A failed read or a file that passes
 * every test gives the general message.
 */
#include "history/logs/evtx_damage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "history/logs/event_record.h"
#include "history/logs/evtx_layout.h"
#include "shared/hex_text.h"

namespace {

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0) {
    // Filled once, on the first call, and reused by later ones.
    static const std::array<uint32_t, 256> kTable = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    crc = ~crc;
    for (uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint64_t ReadLe64(const uint8_t* p) {
    return static_cast<uint64_t>(ReadLe32(p)) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
}

/// True when the chunk in chunk is sound; false with problem set to its fault.
bool ChunkIsSound(std::span<const uint8_t> chunk, std::string& problem) {
    if (std::memcmp(chunk.data(), kEvtxChunkSignature, sizeof kEvtxChunkSignature) != 0) {
        problem = "has no chunk signature";
        return false;
    }
    const uint32_t headerCrc = Crc32(
        chunk.subspan(kEvtxChunkChecksummedRest, kEvtxChunkHeaderSize - kEvtxChunkChecksummedRest),
        Crc32(chunk.first(kEvtxChunkChecksummedEnd)));
    if (headerCrc != ReadLe32(chunk.data() + kEvtxChunkChecksumOffset)) {
        problem = "its header checksum fails";
        return false;
    }
    const uint32_t freeSpace = ReadLe32(chunk.data() + kEvtxFreeSpaceOffset);
    if (freeSpace < kEvtxChunkHeaderSize || freeSpace > kEvtxChunkSize) {
        problem = "its free space offset " + Hex(freeSpace) + " lies outside the chunk";
        return false;
    }
    // The range test above keeps this length from wrapping and the span inside the chunk.
    if (Crc32(chunk.subspan(kEvtxChunkHeaderSize, freeSpace - kEvtxChunkHeaderSize)) !=
        ReadLe32(chunk.data() + kEvtxRecordsChecksumOffset)) {
        problem = "its records checksum fails";
        return false;
    }
    return true;
}

}  // namespace

std::string DescribeEvtxDamage(std::istream& file, uint64_t size) {
    const std::string unknown = "libevtx reports the file damaged";
    std::string problem;
    // A failure state left by earlier reading would make the seek fail.
    file.clear();
    if (!file.seekg(0)) return unknown;
    if (size < kEvtxFileHeaderBlock) {
        return "the file is cut short: " + std::to_string(size) + " bytes, less than its " +
               std::to_string(kEvtxFileHeaderBlock) + "-byte header";
    }
    std::vector<uint8_t> block(kEvtxChunkSize);
    if (!file.read(reinterpret_cast<char*>(block.data()), kEvtxFileHeaderBlock)) return unknown;
    if (Crc32(std::span(block.data(), kEvtxFileChecksummed)) !=
        ReadLe32(block.data() + kEvtxFileChecksumOffset)) {
        return "the file header's checksum fails";
    }
    // The header's fields are copied out here because the loop below reads each chunk into the
    // same buffer.
    const uint64_t firstChunk = ReadLe64(block.data() + kEvtxFirstChunkNumberOffset);
    const uint64_t lastChunk = ReadLe64(block.data() + kEvtxLastChunkNumberOffset);
    const uint16_t counted = ReadLe16(block.data() + kEvtxChunkCountOffset);
    // Rounds down: a header block followed by two and a half chunks gives 2. The size test above
    // keeps the subtraction from wrapping.
    const uint64_t whole = (size - kEvtxFileHeaderBlock) / kEvtxChunkSize;

    // No seek is needed, since the header read stopped where chunk 0 begins and each read takes
    // exactly one chunk. Whole chunks beyond the header's count are not examined.
    for (uint64_t i = 0; i < std::min<uint64_t>(counted, whole); ++i) {
        if (!file.read(reinterpret_cast<char*>(block.data()), kEvtxChunkSize)) return unknown;
        if (!ChunkIsSound(block, problem)) {
            return "chunk " + std::to_string(i) + " at offset " +
                   Hex(kEvtxFileHeaderBlock + i * kEvtxChunkSize) + " is damaged: " + problem;
        }
    }
    // Tested after the loop, so damage in a chunk that is present is reported before missing ones:
    // with 3 counted and 2 whole, chunks 0 and 1 are checked first.
    if (counted > whole) {
        return "the file is cut short: its header counts " + std::to_string(counted) +
               " chunks, it holds " + std::to_string(whole) + " whole ones";
    }
    // Chunks numbered 4 to 6 give 6 - 4 + 1 = 3, which agrees with a count of 3. The order is
    // tested first because the unsigned subtraction would otherwise wrap.
    if (firstChunk > lastChunk || lastChunk - firstChunk + 1 != counted) {
        return "its header counts " + std::to_string(counted) + " chunks but numbers them " +
               std::to_string(firstChunk) + " to " + std::to_string(lastChunk);
    }
    return unknown;
}
