#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "history/logs/read_problem.h"

/// One 64 KiB chunk of a .evtx file, as its header describes it and its checksums vouch for.
class EvtxChunk {
  public:
    /// bytes: the whole chunk (kEvtxChunkSize bytes), which must outlive this; for HasSignature,
    /// HeaderIsSound and the record identifiers its header is enough.
    explicit EvtxChunk(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    /// True when it starts with the chunk signature.
    bool HasSignature() const;
    /// True when every byte is zero: a chunk the log has not used yet.
    bool IsBlank() const;
    /// True when it has the signature and its header's checksum holds, or its flags say that it
    /// keeps no checksums.
    bool HeaderIsSound() const;
    /// True when the header is sound, the free space offset lies within the chunk, the records'
    /// checksum holds (unless the chunk keeps none) and the header numbers its records upwards;
    /// false with problem set to the first that does not, a sentence that leads into what the
    /// damage loses.
    bool Check(ReadProblem& problem) const;

    /// The flags of its header (kEvtxChunkNoChecksumsFlag).
    uint32_t Flags() const;

    /// True when a sound chunk holds no records and its header numbers none: one begun and not
    /// used yet.
    bool IsEmpty() const;

    /// The range of record identifiers the header gives; meaningful once Check passed.
    uint64_t FirstRecordId() const;
    uint64_t LastRecordId() const;
    /// Where the records end, from the chunk's start.
    std::size_t FreeSpace() const;

    struct Record {
        std::size_t offset = 0;  ///< from the chunk's start
        std::size_t size = 0;    ///< header, binary XML and closing size together
        uint64_t id = 0;         ///< EventRecordID
        uint64_t written = 0;    ///< FILETIME
    };
    /// The record at offset, which lies before FreeSpace(): false with problem set when it has
    /// no signature, or its size is too small, runs past the free space or is not repeated at
    /// its end.
    bool RecordAt(std::size_t offset, Record& record, ReadProblem& problem) const;

    std::span<const uint8_t> Bytes() const { return bytes_; }

  private:
    /// The header field at offset; zero when the header is cut short.
    uint32_t HeaderLe32(std::size_t offset) const;
    uint64_t HeaderLe64(std::size_t offset) const;

    std::span<const uint8_t> bytes_;
};
