#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Event identifiers as a Windows XP System log stores them, severity and facility bits set.
namespace evt_id {
inline constexpr uint32_t kBoot = 0x80001775;            // 6005
inline constexpr uint32_t kShutdown = 0x80001776;        // 6006
inline constexpr uint32_t kServiceControl = 0x40001B7B;  // 7035
inline constexpr uint32_t kServiceState = 0x40001B7C;    // 7036
}  // namespace evt_id

/// The binary form of S-1-5-<rid>: 18 SYSTEM, 19 LOCAL SERVICE, 20 NETWORK SERVICE.
std::vector<uint8_t> WellKnownSid(uint32_t rid);

/// The binary form of the domain account S-1-5-21-<a>-<b>-<c>-<rid>.
std::vector<uint8_t> DomainSid(uint32_t a, uint32_t b, uint32_t c, uint32_t rid);

/// One record to write.
struct EvtRecordEntry {
    uint32_t eventId = 0;
    uint32_t time = 0;         ///< TimeGenerated and TimeWritten, seconds since 1970 UTC
    std::vector<uint8_t> sid;  ///< the user SID as stored; empty for none
    uint32_t extraBytes = 0;   ///< strings and data after the SID, rounded up to 4 bytes
    /// The source and computer names after the fixed part. Without them, a record with no SID
    /// and no extra bytes is the smallest the layout allows: 60 bytes.
    bool withNames = true;
};

/// The bytes of one record in the EVENTLOGRECORD layout: the fixed part, source and computer
/// names (unless left out), the SID, the extra bytes and the closing length. Written from the
/// layout on its own, so that a slip in the reader's offsets is not mirrored here.
std::vector<uint8_t> EncodeEvtRecord(const EvtRecordEntry& entry, uint32_t number);

/// Where and how the records sit in the file.
struct EvtLayout {
    uint32_t firstNumber = 1;  ///< the number of the oldest live record
    /// Where the buffer wraps (the header's MaxSize); 0 for just the room the records need.
    uint32_t maxSize = 0;
    /// Where the oldest live record starts; the newer ones follow it and wrap at maxSize, split
    /// across the end where they do not fit. Buffer offsets start at 0x30.
    uint32_t oldestOffset = 0x30;
    /// Older records left in the free space, ending right where the oldest live record starts
    /// and numbered on up to it, as a log that wrapped leaves them.
    std::vector<EvtRecordEntry> stale = {};
    /// How many of the newest records were written after the header last was: the header is
    /// left dirty, its end offset and next record number those of that time.
    uint32_t unflushed = 0;
    uint32_t slackBytes = 0;  ///< bytes after maxSize, no part of the log
};

/// A built file and where its parts lie, so that a test can damage it by hand.
struct EvtImage {
    std::vector<uint8_t> bytes;
    uint32_t maxSize = 0;
    std::vector<uint32_t> offsets;  ///< where each live record starts, oldest first
    std::vector<uint32_t> lengths;  ///< each live record's length, oldest first
    uint32_t eofOffset = 0;         ///< where the end-of-file record starts

    /// The file offset of byte at of live record i (oldest first), across the wrap.
    uint32_t OffsetIn(std::size_t i, uint32_t at) const;
    /// Little-endian 32-bit access at a file offset; within the buffer it runs across the wrap.
    void Put32(uint32_t offset, uint32_t value);
    uint32_t Get32(uint32_t offset) const;
};

/// A whole .evt file, the live records given oldest first. Throws std::invalid_argument when
/// they, the end-of-file record and the stale records do not fit in the buffer.
EvtImage BuildEvt(std::span<const EvtRecordEntry> oldestFirst, const EvtLayout& layout = {});

/// What WriteLargeEvt wrote.
struct LargeEvtCounts {
    std::size_t boots = 0;
    std::size_t shutdowns = 0;
    std::size_t serviceControls = 0;  ///< 7035, each with a user SID
};

/// Writes exactly recordCount records of a made-up XP machine's System log, the same for the
/// same seed: about 1% boots and 1% clean shutdowns (now and then a crash leaves a boot without
/// one), some 7035 records with the SIDs of service accounts and a domain user, and otherwise
/// service and other events with strings of varied length. Not wrapped, header clean. Streams
/// to the file, so any size up to the format's 4 GiB fits.
LargeEvtCounts WriteLargeEvt(const std::string& path, std::size_t recordCount, uint32_t seed);
