/*
 * Reads the file chunk by chunk into one buffer, looks for record signatures and walks the binary
 * XML behind each. Fragment and TemplateInstance call each other, one depth further for every
 * value that is itself binary XML. In the walk, true means no fault found, which includes data
 * that libevtx turns down itself; the first fault ends the whole search.
 */
#include "history/logs/evtx_unsafe_records.h"

#include <cstring>
#include <span>
#include <vector>

#include "history/logs/event_record.h"
#include "history/logs/evtx_layout.h"
#include "shared/hex_text.h"

namespace {

/// A walk over one chunk's bytes (offsets are the chunk's own, as libevtx counts them) to
/// every template instance a record's binary XML reaches.
class ChunkWalk {
  public:
    explicit ChunkWalk(std::span<const uint8_t> chunk) : chunk_(chunk) {}

    /// True when libevtx reads the binary XML at at safely; false with problem set to its
    /// fault.
    bool Fragment(std::size_t at, int depth, std::string& problem) const {
        if (at >= chunk_.size()) return true;
        // The mask drops the more flag, so 0x4F counts as a fragment header just as 0x0F does; the
        // header may also be absent.
        if ((chunk_[at] & kEvtxTokenTypeMask) == kEvtxFragmentHeaderToken) {
            at += kEvtxFragmentHeaderSize;
        }
        if (at >= chunk_.size() ||
            (chunk_[at] & kEvtxTokenTypeMask) != kEvtxTemplateInstanceToken) {
            return true;
        }
        return TemplateInstance(at, depth, problem);
    }

  private:
    uint32_t Le32(std::size_t at) const { return ReadLe32(chunk_.data() + at); }

    bool TemplateInstance(std::size_t at, int depth, std::string& problem) const {
        // A record's own template is depth 0, so depth 32 still passes and 33 is refused. This
        // bounds the recursion here too.
        if (depth > kMaxValueNesting) {
            problem = "its values hold binary XML nested more than " +
                      std::to_string(kMaxValueNesting) + " deep";
            return false;
        }
        const std::size_t size = chunk_.size();
        // Every case that libevtx turns down itself is no fault here.
        if (at + kEvtxTemplateInstanceSize >= size) return true;
        const uint32_t definition = Le32(at + kEvtxTemplateDefinitionOffset);
        const std::size_t afterInstance = at + kEvtxTemplateInstanceSize;
        if (definition > afterInstance || definition + kEvtxTemplateDefinitionHeaderSize >= size) {
            return true;
        }
        // A definition that follows the instance comes before its values.
        const uint64_t skipped = definition == afterInstance
                                     ? kEvtxTemplateDefinitionHeaderSize +
                                           uint64_t{Le32(definition + kEvtxTemplateDataSizeOffset)}
                                     : 0;
        // The data size comes from the file and can be near 2^32, so it is checked before it
        // becomes part of an offset.
        if (skipped >= size - at) return true;
        const std::size_t values = afterInstance + static_cast<std::size_t>(skipped);
        const std::size_t descriptors = values + kEvtxValueCountSize;
        if (descriptors >= size) return true;
        const uint32_t count = Le32(values);
        // Must stay 32 bits wide: 20000 values give 80000, past the chunk, and are turned down
        // next; 2^30 + 1 values give 4, pass that test and are caught by the 64-bit product after
        // it.
        const uint32_t wrapped = count * uint32_t{kEvtxValueDescriptorSize};  // as libevtx does
        if (descriptors + wrapped >= size) return true;
        if (uint64_t{count} * kEvtxValueDescriptorSize != wrapped) {
            problem =
                "a template of " + std::to_string(count) + " values at chunk offset " + Hex(values);
            return false;
        }
        // The values' data follows their descriptors, each after the one before.
        std::size_t data = descriptors + wrapped;
        // The tests above keep all descriptors inside the chunk, so only data can run past it,
        // which ends the loop.
        for (uint32_t i = 0; i < count && data < size; ++i) {
            const std::size_t descriptor = descriptors + kEvtxValueDescriptorSize * std::size_t{i};
            const uint16_t length = ReadLe16(chunk_.data() + descriptor);
            if (chunk_[descriptor + kEvtxValueTypeOffset] == kEvtxBinaryXmlValue &&
                !Fragment(data, depth + 1, problem)) {
                return false;
            }
            data += length;
        }
        return true;
    }

    // A view, not a copy: EvtxRecordsAreSafe refills the same buffer for each chunk, so that
    // buffer must not be reallocated during the walk.
    std::span<const uint8_t> chunk_;
};

}  // namespace

bool EvtxRecordsAreSafe(std::istream& file, uint64_t size, std::string& problem) {
    if (size < kEvtxFileHeaderBlock) return true;
    file.clear();
    file.seekg(static_cast<std::streamoff>(kEvtxFileHeaderBlock));
    std::vector<uint8_t> chunk(kEvtxChunkSize);
    const ChunkWalk walk(chunk);
    for (uint64_t start = kEvtxFileHeaderBlock; start + kEvtxChunkSize <= size;
         start += kEvtxChunkSize) {
        if (!file.read(reinterpret_cast<char*>(chunk.data()), kEvtxChunkSize)) break;
        // Stops a record header short of the chunk's end, so the signature compare stays inside.
        // Moving on by bytes, not by record sizes, is what finds records left in free space.
        for (std::size_t at = kEvtxChunkHeaderSize; at + kEvtxRecordHeaderSize < kEvtxChunkSize;
             ++at) {
            const auto* found = static_cast<const uint8_t*>(
                std::memchr(chunk.data() + at, '*', kEvtxChunkSize - kEvtxRecordHeaderSize - at));
            if (found == nullptr) break;
            at = static_cast<std::size_t>(found - chunk.data());
            if (std::memcmp(found, kEvtxRecordSignature, sizeof kEvtxRecordSignature) != 0) {
                continue;
            }
            std::string fault;
            if (!walk.Fragment(at + kEvtxRecordHeaderSize, 0, fault)) {
                problem = "the record at offset " + Hex(start + at) +
                          " is one that libevtx cannot read safely: " + fault;
                return false;
            }
        }
    }
    return true;
}
