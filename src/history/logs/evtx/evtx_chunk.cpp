#include "history/logs/evtx/evtx_chunk.h"

#include <algorithm>
#include <cstring>

#include "history/logs/evtx/evtx_checksum.h"
#include "history/logs/evtx/evtx_layout.h"
#include "shared/hex_text.h"
#include "shared/little_endian.h"

bool EvtxChunk::HasSignature() const {
    return bytes_.size() >= sizeof kEvtxChunkSignature &&
           std::memcmp(bytes_.data(), kEvtxChunkSignature, sizeof kEvtxChunkSignature) == 0;
}

bool EvtxChunk::IsBlank() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

bool EvtxChunk::HeaderIsSound() const {
    if (bytes_.size() < kEvtxChunkHeaderSize || !HasSignature()) return false;
    const uint32_t headerCrc = EvtxCrc32(
        bytes_.subspan(kEvtxChunkChecksummedRest, kEvtxChunkHeaderSize - kEvtxChunkChecksummedRest),
        EvtxCrc32(bytes_.first(kEvtxChunkChecksummedEnd)));
    return headerCrc == ReadLe32(bytes_.data() + kEvtxChunkChecksumOffset);
}

bool EvtxChunk::Check(std::string& problem) const {
    if (!HeaderIsSound()) {
        problem = "its header checksum fails";
        return false;
    }
    const uint32_t freeSpace = ReadLe32(bytes_.data() + kEvtxFreeSpaceOffset);
    if (freeSpace < kEvtxChunkHeaderSize || freeSpace > kEvtxChunkSize) {
        problem = "its free space offset " + Hex(freeSpace) + " lies outside the chunk";
        return false;
    }
    if (EvtxCrc32(bytes_.subspan(kEvtxChunkHeaderSize, freeSpace - kEvtxChunkHeaderSize)) !=
        ReadLe32(bytes_.data() + kEvtxRecordsChecksumOffset)) {
        problem = "its records checksum fails";
        return false;
    }
    if (FirstRecordId() > LastRecordId() && !IsEmpty()) {
        problem = "its header numbers its records from " + std::to_string(FirstRecordId()) +
                  " down to " + std::to_string(LastRecordId());
        return false;
    }
    return true;
}

bool EvtxChunk::IsEmpty() const {
    return FreeSpace() == kEvtxChunkHeaderSize &&
           (FirstRecordId() == 0 || FirstRecordId() > LastRecordId());
}

uint64_t EvtxChunk::FirstRecordId() const {
    return ReadLe64(bytes_.data() + kEvtxFirstRecordIdOffset);
}

uint64_t EvtxChunk::LastRecordId() const {
    return ReadLe64(bytes_.data() + kEvtxLastRecordIdOffset);
}

std::size_t EvtxChunk::FreeSpace() const { return ReadLe32(bytes_.data() + kEvtxFreeSpaceOffset); }

bool EvtxChunk::RecordAt(std::size_t offset, Record& record, std::string& problem) const {
    const std::size_t end = FreeSpace();
    const uint8_t* p = bytes_.data() + offset;
    if (end - offset < kEvtxRecordHeaderSize + kEvtxRecordTrailerSize ||
        std::memcmp(p, kEvtxRecordSignature, sizeof kEvtxRecordSignature) != 0) {
        problem = "no record starts at chunk offset " + Hex(offset);
        return false;
    }
    const uint32_t size = ReadLe32(p + kEvtxRecordSizeOffset);
    if (size < kEvtxRecordHeaderSize + kEvtxRecordTrailerSize || size > end - offset) {
        problem = "the record at chunk offset " + Hex(offset) + " gives its size as " +
                  std::to_string(size) + ", past the chunk's records";
        return false;
    }
    if (ReadLe32(p + size - kEvtxRecordTrailerSize) != size) {
        problem = "the record at chunk offset " + Hex(offset) + " does not repeat its size";
        return false;
    }
    record = {offset, size, ReadLe64(p + kEvtxRecordIdOffset),
              ReadLe64(p + kEvtxRecordWrittenOffset)};
    return true;
}
