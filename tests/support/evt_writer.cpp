/*
 * Builds .evt event logs byte by byte, either whole in memory with a chosen layout or streamed to
 * disk in bulk. BuildEvt checks that everything fits, lays the live records round the ring buffer,
 * closes them with an end-of-file record, puts the stale records before the oldest, and writes the
 * file header last, when its offsets are known. The image it returns keeps those offsets, and its
 * accessors follow the same wrap rule, so a caller can patch a record split across the buffer's
 * end. WriteLargeEvt shares the header and end-of-file helpers but lays its records straight
 * through, without wrapping.
 */
#include "support/evt_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <stdexcept>

#include "support/le_bytes.h"

namespace {

// The twelve 32-bit fields of FileHeader take these 48 bytes, and the ten of EofRecord take 40.
// The header's size is also the ring buffer's first offset, so a wrap comes back to it.
constexpr uint32_t kHeaderSize = 0x30;
constexpr uint32_t kEofSize = 0x28;
constexpr uint32_t kDirty = 0x1;
constexpr uint32_t kWrapped = 0x2;

std::vector<uint8_t> EofRecord(uint32_t oldestOffset, uint32_t eofOffset, uint32_t nextNumber,
                               uint32_t oldestNumber) {
    std::vector<uint8_t> eof;
    for (uint32_t v : {kEofSize, 0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u, oldestOffset,
                       eofOffset, nextNumber, oldestNumber, kEofSize}) {
        AppendLe32(eof, v);
    }
    return eof;
}

std::vector<uint8_t> FileHeader(uint32_t startOffset, uint32_t endOffset, uint32_t nextNumber,
                                uint32_t oldestNumber, uint32_t maxSize, uint32_t flags) {
    std::vector<uint8_t> header;
    for (uint32_t v : {kHeaderSize, kLfLeSignature, 1u, 1u, startOffset, endOffset, nextNumber,
                       oldestNumber, maxSize, flags, 0u, kHeaderSize}) {
        AppendLe32(header, v);
    }
    return header;
}

/// Writes bytes into the buffer [kHeaderSize, maxSize) from at, wrapping; returns the offset
/// after them.
uint32_t WriteRing(std::vector<uint8_t>& file, uint32_t maxSize, uint32_t at,
                   const std::vector<uint8_t>& bytes) {
    // With maxSize 0x100, four bytes from 0xFE go to 0xFE, 0xFF, 0x30 and 0x31, and 0x32 is
    // returned. Bytes that end exactly at maxSize return 0x30, not maxSize. Older data is
    // overwritten without a check, so the caller must have made sure of the room.
    for (uint8_t b : bytes) {
        file[at] = b;
        if (++at == maxSize) at = kHeaderSize;
    }
    return at;
}

// Encodes each record with number 0 just to measure it, which counts on the length not depending
// on the number. The sum is 64-bit so that the check can see a total past 32 bits.
uint32_t TotalLength(std::span<const EventRecordEntry> entries) {
    uint64_t total = 0;
    for (const auto& entry : entries) total += EncodeEventRecord(entry, 0).size();
    if (total > UINT32_MAX) throw std::invalid_argument("records too large for a .evt file");
    return static_cast<uint32_t>(total);
}

}  // namespace

// With maxSize 0x100, byte 0x18 of a record at 0xF0 comes to 0x108 and so lies at 0x38. The wrap
// is applied once at most, so at must stay within one turn of the buffer.
uint32_t EvtImage::OffsetIn(std::size_t i, uint32_t at) const {
    const uint64_t offset = uint64_t{offsets.at(i)} + at;
    return static_cast<uint32_t>(offset < maxSize ? offset : offset - maxSize + kHeaderSize);
}

void EvtImage::Put32(uint32_t offset, uint32_t value) {
    std::array<uint8_t, 4> le;
    PutLe32(le, 0, value);
    for (uint8_t b : le) {
        // Tested before each byte, so a value can split at the end; an offset equal to maxSize
        // means the buffer's first byte.
        if (offset == maxSize) offset = kHeaderSize;
        bytes.at(offset++) = b;
    }
}

uint32_t EvtImage::Get32(uint32_t offset) const {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i, ++offset) {
        if (offset == maxSize) offset = kHeaderSize;
        value |= static_cast<uint32_t>(bytes.at(offset)) << (8 * i);
    }
    return value;
}

EvtImage BuildEvt(std::span<const EventRecordEntry> oldestFirst, const EvtLayout& layout) {
    const uint32_t liveBytes = TotalLength(oldestFirst);
    const uint32_t staleBytes = TotalLength(layout.stale);
    const uint64_t needed = uint64_t{liveBytes} + kEofSize + staleBytes;
    EvtImage image;
    image.maxSize =
        layout.maxSize != 0 ? layout.maxSize : static_cast<uint32_t>(kHeaderSize + needed);
    // This has to come before any WriteRing, which would run over the oldest records if the room
    // were short. An unflushed count above the number of records would take the index into offsets
    // below zero.
    if (image.maxSize < kHeaderSize + needed || layout.oldestOffset < kHeaderSize ||
        layout.oldestOffset >= image.maxSize || layout.unflushed > oldestFirst.size()) {
        throw std::invalid_argument("records do not fit the layout");
    }
    image.bytes.assign(uint64_t{image.maxSize} + layout.slackBytes, 0);
    for (uint32_t i = image.maxSize; i < image.bytes.size(); ++i) image.bytes[i] = 0xEE;

    const auto count = static_cast<uint32_t>(oldestFirst.size());
    uint32_t at = layout.oldestOffset;
    for (uint32_t i = 0; i < count; ++i) {
        const auto record = EncodeEventRecord(oldestFirst[i], layout.firstNumber + i);
        image.offsets.push_back(at);
        image.lengths.push_back(static_cast<uint32_t>(record.size()));
        at = WriteRing(image.bytes, image.maxSize, at, record);
    }
    image.eofOffset = at;
    const uint32_t nextNumber = layout.firstNumber + count;
    WriteRing(image.bytes, image.maxSize, at,
              EofRecord(layout.oldestOffset, at, nextNumber, layout.firstNumber));

    // The stale records end where the oldest live one starts.
    const uint32_t dataSize = image.maxSize - kHeaderSize;
    // Adding dataSize first keeps the unsigned subtraction from going below zero. With maxSize
    // 0x100, the oldest record at 0x40 and 0x30 stale bytes, this gives 0xE0: 0x20 bytes up to the
    // end, then 0x10 from 0x30 to 0x40.
    at = kHeaderSize + (layout.oldestOffset - kHeaderSize + dataSize - staleBytes) % dataSize;
    const auto staleCount = static_cast<uint32_t>(layout.stale.size());
    for (uint32_t i = 0; i < staleCount; ++i) {
        const uint32_t number = layout.firstNumber - staleCount + i;
        at = WriteRing(image.bytes, image.maxSize, at, EncodeEventRecord(layout.stale[i], number));
    }

    // Newest data that ends exactly at maxSize leaves eofOffset at 0x30 and counts as wrapped. An
    // empty log has both offsets equal, hence the test of count.
    const bool wrapped = image.eofOffset <= layout.oldestOffset && count > 0;
    uint32_t flags = wrapped ? kWrapped : 0;
    uint32_t endOffset = image.eofOffset;
    uint32_t headerNext = nextNumber;
    if (layout.unflushed > 0) {
        flags |= kDirty;
        // The header stops where the first unflushed record starts, while the end-of-file record
        // stays current. Of records 1 to 5 with 2 unflushed, the header says next number 4 and the
        // end-of-file record 6.
        endOffset = image.offsets[count - layout.unflushed];
        headerNext = nextNumber - layout.unflushed;
    }
    const auto header = FileHeader(layout.oldestOffset, endOffset, headerNext, layout.firstNumber,
                                   image.maxSize, flags);
    std::copy(header.begin(), header.end(), image.bytes.begin());
    return image;
}

LargeEvtCounts WriteLargeEvt(const std::string& path, std::size_t recordCount, uint32_t seed) {
    // Besides 7036 (a service changed state), the commonest: 7000 (a service failed to start),
    // 37 (time synchronised), 1074 (shutdown initiated) and 26 (an application popup).
    static const std::array<uint32_t, 4> kOtherEvents = {0xC0001B58, 0x40000025, 0x80000432,
                                                         0x4000001A};
    std::mt19937 random(seed);
    auto between = [&random](uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(random);
    };
    const std::vector<uint8_t> system = SidBytes(5, {18});
    const std::vector<uint8_t> localService = SidBytes(5, {19});
    const std::vector<uint8_t> user = SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1107});

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + path);
    file.write(std::string(kHeaderSize, '\0').data(), kHeaderSize);  // rewritten at the end

    LargeEvtCounts counts;
    uint64_t offset = kHeaderSize;
    std::vector<uint8_t> block;
    auto flush = [&] {
        file.write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(block.size()));
        block.clear();
    };

    uint32_t t = 1293840000;  // 2011-01-01 00:00 UTC
    bool running = false;
    // Only an encoded record advances written, so a crash, which skips the rest of the pass, does
    // not make the total fall short. The log opens with a boot because running starts false.
    for (std::size_t written = 0; written < recordCount;) {
        EventRecordEntry entry;
        t += between(1, 900);
        if (!running) {
            t += between(600, 16 * 3600);  // the machine was off
            entry.eventId = evt_id::kBoot;
            running = true;
            ++counts.boots;
        } else if (const uint32_t roll = between(0, 999); roll < 10) {
            running = false;
            // One session in ten ends in a crash: the next record is the following boot.
            if (roll == 0) continue;
            entry.eventId = evt_id::kShutdown;
            ++counts.shutdowns;
        } else if (roll < 200) {
            entry.eventId = evt_id::kServiceControl;
            const uint32_t who = between(0, 99);
            entry.sid = who < 94 ? system : who < 97 ? localService : user;
            entry.extraBytes = between(20, 80);
            ++counts.serviceControls;
        } else {
            entry.eventId = between(0, 3) > 0 ? evt_id::kServiceState
                                              : kOtherEvents[between(0, kOtherEvents.size() - 1)];
            entry.extraBytes = between(0, 400);
        }
        entry.time = t;
        const auto record = EncodeEventRecord(entry, static_cast<uint32_t>(++written));
        block.insert(block.end(), record.begin(), record.end());
        offset += record.size();
        if (block.size() >= (1u << 20)) flush();
    }
    const auto nextNumber = static_cast<uint32_t>(recordCount + 1);
    const auto eofOffset = offset;
    // Nothing wraps, so the header's maximum size is simply the file's size.
    const uint64_t size = eofOffset + kEofSize;
    if (size > UINT32_MAX) throw std::invalid_argument("too many records for a .evt file");
    const auto eof = EofRecord(kHeaderSize, static_cast<uint32_t>(eofOffset), nextNumber, 1);
    block.insert(block.end(), eof.begin(), eof.end());
    flush();
    const auto header = FileHeader(kHeaderSize, static_cast<uint32_t>(eofOffset), nextNumber, 1,
                                   static_cast<uint32_t>(size), 0);
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(header.data()), kHeaderSize);
    // Closing before the test brings out a failure to write data still buffered.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
    return counts;
}
