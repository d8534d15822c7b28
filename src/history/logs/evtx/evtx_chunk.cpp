/*
 * Validates a chunk and finds its records, reading straight from the bytes it was given and
 * keeping no other state. Check settles that the header's offsets and numbers can be used;
 * RecordAt then takes the free space offset as its limit. A caller starts right behind the chunk
 * header and adds each returned size to reach the next record.
 */
#include "history/logs/evtx/evtx_chunk.h"

#include <algorithm>
#include <cstring>

#include "history/logs/evtx/byte_cursor.h"
#include "history/logs/evtx/evtx_checksum.h"
#include "history/logs/evtx/evtx_layout.h"

uint32_t EvtxChunk::HeaderLe32(std::size_t offset) const {
    return ByteCursor(bytes_, offset, kEvtxChunkHeaderSize)
        .Le32(ProblemCode::EvtxHeaderFieldCutShort);
}

uint64_t EvtxChunk::HeaderLe64(std::size_t offset) const {
    return ByteCursor(bytes_, offset, kEvtxChunkHeaderSize)
        .Le64(ProblemCode::EvtxHeaderFieldCutShort);
}

bool EvtxChunk::HasSignature() const {
    return bytes_.size() >= sizeof kEvtxChunkSignature &&
           std::memcmp(bytes_.data(), kEvtxChunkSignature, sizeof kEvtxChunkSignature) == 0;
}

bool EvtxChunk::IsBlank() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

uint32_t EvtxChunk::Flags() const { return HeaderLe32(kEvtxChunkFlagsOffset); }

bool EvtxChunk::HeaderIsSound() const {
    if (bytes_.size() < kEvtxChunkHeaderSize || !HasSignature()) return false;
    if (Flags() & kEvtxChunkNoChecksumsFlag) return true;
    // The checksum spans two stretches of the header, the inner call's result seeding the outer
    // one; the bytes from kEvtxChunkChecksummedEnd up to kEvtxChunkChecksummedRest are left out of
    // it.
    const uint32_t headerCrc = EvtxCrc32(
        bytes_.subspan(kEvtxChunkChecksummedRest, kEvtxChunkHeaderSize - kEvtxChunkChecksummedRest),
        EvtxCrc32(bytes_.first(kEvtxChunkChecksummedEnd)));
    return headerCrc == HeaderLe32(kEvtxChunkChecksumOffset);
}

bool EvtxChunk::Check(ReadProblem& problem) const {
    if (!HeaderIsSound()) {
        problem = {ProblemCode::EvtxChunkHeaderChecksum, {}, {}, {}};
        return false;
    }
    const uint32_t freeSpace = HeaderLe32(kEvtxFreeSpaceOffset);
    // The lower bound keeps the subtraction below from wrapping round and the upper one keeps the
    // subspan inside bytes_, so both are tested before the records' checksum.
    if (freeSpace < kEvtxChunkHeaderSize || freeSpace > std::min(kEvtxChunkSize, bytes_.size())) {
        problem = {ProblemCode::EvtxFreeSpaceOutside, {freeSpace}, {}, {}};
        return false;
    }
    if (!(Flags() & kEvtxChunkNoChecksumsFlag) &&
        EvtxCrc32(bytes_.subspan(kEvtxChunkHeaderSize, freeSpace - kEvtxChunkHeaderSize)) !=
            HeaderLe32(kEvtxRecordsChecksumOffset)) {
        problem = {ProblemCode::EvtxRecordsChecksum, {}, {}, {}};
        return false;
    }
    if (FirstRecordId() > LastRecordId() && !IsEmpty()) {
        problem = {ProblemCode::EvtxRecordsNumberedDown, {FirstRecordId(), LastRecordId()}, {}, {}};
        return false;
    }
    return true;
}

bool EvtxChunk::IsEmpty() const {
    // Without records, a range of 1 to 0 means an unused chunk. A range of 5 to 9 does not, so
    // ReadChunk can still tell those five records as missing.
    return FreeSpace() == kEvtxChunkHeaderSize &&
           (FirstRecordId() == 0 || FirstRecordId() > LastRecordId());
}

uint64_t EvtxChunk::FirstRecordId() const { return HeaderLe64(kEvtxFirstRecordIdOffset); }

uint64_t EvtxChunk::LastRecordId() const { return HeaderLe64(kEvtxLastRecordIdOffset); }

std::size_t EvtxChunk::FreeSpace() const { return HeaderLe32(kEvtxFreeSpaceOffset); }

bool EvtxChunk::RecordAt(std::size_t offset, Record& record, ReadProblem& problem) const {
    const std::size_t end = std::min(FreeSpace(), bytes_.size());
    ByteCursor header(bytes_, offset, end);
    // The room for a header and a closing size is tested first, so that end - offset below cannot
    // wrap round.
    if (!header.Has(kEvtxRecordHeaderSize + kEvtxRecordTrailerSize) ||
        !std::ranges::equal(header.Bytes(sizeof kEvtxRecordSignature, ProblemCode::EvtxNoRecordAt),
                            kEvtxRecordSignature)) {
        problem = {ProblemCode::EvtxNoRecordAt, {offset}, {}, {}};
        return false;
    }
    header.Seek(offset + kEvtxRecordSizeOffset);
    const uint32_t size = header.Le32(ProblemCode::EvtxNoRecordAt);
    // The minimum makes a caller that steps by size move forward; the maximum keeps the closing
    // size, read next, before end.
    if (size < kEvtxRecordHeaderSize + kEvtxRecordTrailerSize || size > end - offset) {
        problem = {ProblemCode::EvtxRecordSizePast, {offset, size}, {}, {}};
        return false;
    }
    header.Seek(offset + size - kEvtxRecordTrailerSize);
    if (header.Le32(ProblemCode::EvtxRecordSizeNotRepeated) != size) {
        problem = {ProblemCode::EvtxRecordSizeNotRepeated, {offset}, {}, {}};
        return false;
    }
    header.Seek(offset + kEvtxRecordIdOffset);
    const uint64_t id = header.Le64(ProblemCode::EvtxNoRecordAt);
    header.Seek(offset + kEvtxRecordWrittenOffset);
    record = {offset, size, id, header.Le64(ProblemCode::EvtxNoRecordAt)};
    return true;
}
