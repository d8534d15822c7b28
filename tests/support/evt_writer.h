#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/event_record_writer.h"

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
    std::vector<EventRecordEntry> stale = {};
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
EvtImage BuildEvt(std::span<const EventRecordEntry> oldestFirst, const EvtLayout& layout = {});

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
