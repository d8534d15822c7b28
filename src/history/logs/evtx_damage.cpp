#include "history/logs/evtx_damage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "history/logs/event_record.h"
#include "history/logs/log_file_stream.h"

namespace {

// The layout of a .evtx: a header block, then chunks of a fixed size, each with a 512-byte
// header and its records behind it.
constexpr std::size_t kHeaderBlock = 4096;
constexpr std::size_t kChunkSize = 65536;
constexpr std::size_t kChunkHeader = 512;
constexpr char kChunkSignature[] = "ElfChnk";  // with its NUL, 8 bytes
constexpr std::size_t kRecordHeader = 24;      // signature, size, number, time
constexpr uint8_t kRecordSignature[] = {'*', '*', 0, 0};
constexpr uint8_t kFragmentHeader = 0x0F, kTemplateInstance = 0x0C, kTokenType = 0xBF;
constexpr uint8_t kBinaryXmlValue = 0x21;
constexpr std::size_t kFragmentHeaderSize = 4, kTemplateInstanceSize = 10;
constexpr std::size_t kTemplateDefinitionHeader = 24;  // next offset, GUID, data size

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

/// A walk over one chunk's bytes (offsets are the chunk's own, as libevtx counts them) to
/// every template instance a record's binary XML reaches.
class ChunkWalk {
  public:
    explicit ChunkWalk(std::span<const uint8_t> chunk) : chunk_(chunk) {}

    /// The fault of the binary XML at at, as libevtx would read it; empty when none.
    std::string Fragment(std::size_t at, int depth) const {
        if (at >= chunk_.size()) return {};
        if ((chunk_[at] & kTokenType) == kFragmentHeader) at += kFragmentHeaderSize;
        if (at >= chunk_.size() || (chunk_[at] & kTokenType) != kTemplateInstance) return {};
        return TemplateInstance(at, depth);
    }

  private:
    uint32_t Le32(std::size_t at) const { return ReadLe32(chunk_.data() + at); }

    std::string TemplateInstance(std::size_t at, int depth) const {
        if (depth > kMaxValueNesting) {
            return "its values hold binary XML nested more than " +
                   std::to_string(kMaxValueNesting) + " deep";
        }
        const std::size_t size = chunk_.size();
        // Every case that libevtx turns down itself is no fault here.
        if (at + kTemplateInstanceSize >= size) return {};
        const uint32_t definition = Le32(at + 6);
        const std::size_t afterInstance = at + kTemplateInstanceSize;
        if (definition > afterInstance || definition + kTemplateDefinitionHeader >= size) return {};
        // A definition that follows the instance comes before its values.
        const uint64_t skipped = definition == afterInstance
                                     ? kTemplateDefinitionHeader + uint64_t{Le32(definition + 20)}
                                     : 0;
        if (skipped >= size - at) return {};
        const std::size_t values = afterInstance + static_cast<std::size_t>(skipped);
        if (values + 4 >= size) return {};
        const uint32_t count = Le32(values);
        const uint32_t wrapped = count * 4u;  // as libevtx computes it
        if (values + 4 + wrapped >= size) return {};
        if (uint64_t{count} * 4 != wrapped) {
            return "a template of " + std::to_string(count) + " values at chunk offset " +
                   Hex(values);
        }
        // The values' data follows their descriptors (size, type), each after the one before.
        std::size_t data = values + 4 + wrapped;
        for (uint32_t i = 0; i < count && data < size; ++i) {
            const std::size_t descriptor = values + 4 + 4 * std::size_t{i};
            const uint16_t length = ReadLe16(chunk_.data() + descriptor);
            if (chunk_[descriptor + 2] == kBinaryXmlValue) {
                if (std::string fault = Fragment(data, depth + 1); !fault.empty()) return fault;
            }
            data += length;
        }
        return {};
    }

    std::span<const uint8_t> chunk_;
};

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0) {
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

/// The fault of the chunk in chunk, or empty when it has none.
std::string ChunkFault(std::span<const uint8_t> chunk) {
    if (std::memcmp(chunk.data(), kChunkSignature, sizeof kChunkSignature) != 0) {
        return "has no chunk signature";
    }
    const uint32_t headerCrc =
        Crc32(chunk.subspan(128, kChunkHeader - 128), Crc32(chunk.first(120)));
    if (headerCrc != ReadLe32(chunk.data() + 124)) return "its header checksum fails";
    const uint32_t freeSpace = ReadLe32(chunk.data() + 48);
    if (freeSpace < kChunkHeader || freeSpace > kChunkSize) {
        return "its free space offset " + Hex(freeSpace) + " lies outside the chunk";
    }
    if (Crc32(chunk.subspan(kChunkHeader, freeSpace - kChunkHeader)) !=
        ReadLe32(chunk.data() + 52)) {
        return "its records checksum fails";
    }
    return {};
}

}  // namespace

std::string DescribeEvtxDamage(const std::string& path) {
    const std::string unknown = "libevtx reports the file damaged";
    std::ifstream file;
    uint64_t size = 0;
    std::string problem;
    if (!OpenLogFileStream(path, file, size, problem)) return unknown;
    if (size < kHeaderBlock) {
        return "the file is cut short: " + std::to_string(size) + " bytes, less than its " +
               std::to_string(kHeaderBlock) + "-byte header";
    }
    std::vector<uint8_t> block(kChunkSize);
    if (!file.read(reinterpret_cast<char*>(block.data()), kHeaderBlock)) return unknown;
    if (Crc32(std::span(block.data(), 120)) != ReadLe32(block.data() + 124)) {
        return "the file header's checksum fails";
    }
    const uint64_t firstChunk = ReadLe64(block.data() + 8), lastChunk = ReadLe64(block.data() + 16);
    const uint16_t counted = ReadLe16(block.data() + 42);
    const uint64_t whole = (size - kHeaderBlock) / kChunkSize;

    for (uint64_t i = 0; i < std::min<uint64_t>(counted, whole); ++i) {
        if (!file.read(reinterpret_cast<char*>(block.data()), kChunkSize)) return unknown;
        if (std::string fault = ChunkFault(block); !fault.empty()) {
            return "chunk " + std::to_string(i) + " at offset " +
                   Hex(kHeaderBlock + i * kChunkSize) + " is damaged: " + fault;
        }
    }
    if (counted > whole) {
        return "the file is cut short: its header counts " + std::to_string(counted) +
               " chunks, it holds " + std::to_string(whole) + " whole ones";
    }
    if (firstChunk > lastChunk || lastChunk - firstChunk + 1 != counted) {
        return "its header counts " + std::to_string(counted) + " chunks but numbers them " +
               std::to_string(firstChunk) + " to " + std::to_string(lastChunk);
    }
    return unknown;
}

std::optional<std::string> FindUnsafeEvtxRecord(const std::string& path) {
    std::ifstream file;
    uint64_t size = 0;
    std::string problem;
    if (!OpenLogFileStream(path, file, size, problem) || size < kHeaderBlock) return std::nullopt;
    file.seekg(static_cast<std::streamoff>(kHeaderBlock));
    std::vector<uint8_t> chunk(kChunkSize);
    const ChunkWalk walk(chunk);
    for (uint64_t start = kHeaderBlock; start + kChunkSize <= size; start += kChunkSize) {
        if (!file.read(reinterpret_cast<char*>(chunk.data()), kChunkSize)) break;
        for (std::size_t at = kChunkHeader; at + kRecordHeader < kChunkSize; ++at) {
            const auto* found = static_cast<const uint8_t*>(
                std::memchr(chunk.data() + at, '*', kChunkSize - kRecordHeader - at));
            if (found == nullptr) break;
            at = static_cast<std::size_t>(found - chunk.data());
            if (std::memcmp(found, kRecordSignature, sizeof kRecordSignature) != 0) continue;
            if (std::string fault = walk.Fragment(at + kRecordHeader, 0); !fault.empty()) {
                return "the record at offset " + Hex(start + at) +
                       " is one that libevtx cannot read safely: " + fault;
            }
        }
    }
    return std::nullopt;
}
