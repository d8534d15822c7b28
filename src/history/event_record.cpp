/*
 * Decodes little-endian event records held in memory and turns the user SID inside one into text.
 * RecordUserSid runs the checks in order: the header is parsed without being judged, UserSidPlace
 * tests the declared range against Length, and ValidSid tests the SID's own bytes. SidToString and
 * OfflineAccountName check nothing, so they need a span that ValidSid accepted. Returned spans
 * point into the caller's bytes.
 */
#include "history/event_record.h"

namespace {

// Where the fields read lie in a record's fixed part.
constexpr std::size_t kLengthOffset = 0;
constexpr std::size_t kReservedOffset = 4;
constexpr std::size_t kRecordNumberOffset = 8;
constexpr std::size_t kTimeGeneratedOffset = 12;
constexpr std::size_t kEventIdOffset = 20;
constexpr std::size_t kUserSidLengthOffset = 40;
constexpr std::size_t kUserSidOffsetOffset = 44;

constexpr std::size_t kSidFixedSize = 8;  // revision, count, 6-byte identifier authority
constexpr uint8_t kMaxSubAuthorities = 15;

}  // namespace

uint32_t ReadLe32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift, because a plain byte promotes to int and
    // a shift by 24 could reach the sign bit. Bytes 01 02 00 00 give 513.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::optional<EventRecordHeader> ParseEventRecordHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kEventRecordFixedSize) return std::nullopt;
    const uint8_t* p = bytes.data();
    EventRecordHeader h;
    h.Length = ReadLe32(p + kLengthOffset);
    h.Reserved = ReadLe32(p + kReservedOffset);
    h.RecordNumber = ReadLe32(p + kRecordNumberOffset);
    h.TimeGenerated = ReadLe32(p + kTimeGeneratedOffset);
    h.EventID = ReadLe32(p + kEventIdOffset);
    h.UserSidLength = ReadLe32(p + kUserSidLengthOffset);
    h.UserSidOffset = ReadLe32(p + kUserSidOffsetOffset);
    return h;
}

std::optional<SidPlace> UserSidPlace(const EventRecordHeader& header) {
    // In 32 bits, offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and pass the test below.
    const uint64_t end = static_cast<uint64_t>(header.UserSidOffset) + header.UserSidLength;
    if (header.UserSidLength < kSidFixedSize || end > header.Length) return std::nullopt;
    return SidPlace{header.UserSidOffset, header.UserSidLength};
}

std::optional<std::span<const uint8_t>> ValidSid(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSidFixedSize) return std::nullopt;
    const uint8_t revision = bytes[0];
    const uint8_t subCount = bytes[1];
    if (revision != 1 || subCount > kMaxSubAuthorities) return std::nullopt;
    // A count of 5 needs 8 + 4 * 5 = 28 bytes; surplus bytes after those are cut off, not refused.
    const std::size_t needed = kSidFixedSize + 4u * subCount;
    if (needed > bytes.size()) return std::nullopt;
    return bytes.first(needed);
}

std::optional<std::span<const uint8_t>> RecordUserSid(std::span<const uint8_t> record) {
    const auto h = ParseEventRecordHeader(record);
    if (!h) return std::nullopt;
    const auto place = UserSidPlace(*h);
    // Length is only the record's own claim, so the range is tested again against the bytes held
    // before subspan, which does not check it.
    if (!place || static_cast<uint64_t>(place->offset) + place->length > record.size()) {
        return std::nullopt;
    }
    return ValidSid(record.subspan(place->offset, place->length));
}

std::string SidToString(std::span<const uint8_t> sid) {
    uint64_t authority = 0;
    // The authority is big-endian, unlike the sub-authorities: 00 00 00 00 00 05 gives 5.
    for (std::size_t i = 2; i < kSidFixedSize; ++i) authority = authority << 8 | sid[i];
    std::string text = "S-" + std::to_string(sid[0]) + "-" + std::to_string(authority);
    for (std::size_t i = 0; i < sid[1]; ++i) {
        text += "-" + std::to_string(ReadLe32(sid.data() + kSidFixedSize + 4 * i));
    }
    return text;
}

std::string OfflineAccountName(std::span<const uint8_t> sid) {
    const std::string text = SidToString(sid);
    if (text == "S-1-5-18") return "SYSTEM";
    if (text == "S-1-5-19") return "LOCAL SERVICE";
    if (text == "S-1-5-20") return "NETWORK SERVICE";
    return text;
}
