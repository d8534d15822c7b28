/*
 * Decodes one event log record held in memory. The record readers start from
 * ParseEventRecordHeader, which copies the fields unjudged. Those for texts and data then use
 * HeldRecord to narrow the record to the bytes that both Length and the buffer cover, and test
 * offsets against that; the SID path makes its own checks in UserSidPlace, RecordUserSid and
 * ValidSid. Returned spans and string views point into the caller's bytes and live no longer than
 * those, while the wide readers return strings of their own.
 */
#include "history/logs/record/event_record.h"

#include <algorithm>

#include "shared/little_endian.h"
#include "shared/text_encoding.h"

namespace {

// Where the fields read lie in a record's fixed part.
constexpr std::size_t kLengthOffset = 0;
constexpr std::size_t kReservedOffset = 4;
constexpr std::size_t kRecordNumberOffset = 8;
constexpr std::size_t kTimeGeneratedOffset = 12;
// The offsets pass over bytes 16 to 19, 24 to 25 and 28 to 35, which EventRecordHeader does not
// carry.
constexpr std::size_t kEventIdOffset = 20;
constexpr std::size_t kNumStringsOffset = 26;
constexpr std::size_t kStringOffsetOffset = 36;
constexpr std::size_t kUserSidLengthOffset = 40;
constexpr std::size_t kUserSidOffsetOffset = 44;
constexpr std::size_t kDataLengthOffset = 48;
constexpr std::size_t kDataOffsetOffset = 52;

constexpr std::size_t kSidFixedSize = 8;  // revision, count, 6-byte identifier authority
constexpr uint8_t kMaxSubAuthorities = 15;

}  // namespace

std::optional<EventRecordHeader> ParseEventRecordHeader(std::span<const uint8_t> bytes) {
    // This one test covers all the reads below: the last field, DataOffset, ends at 52 + 4 = 56.
    if (bytes.size() < kEventRecordFixedSize) return std::nullopt;
    const uint8_t* p = bytes.data();
    EventRecordHeader h;
    h.Length = ReadLe32(p + kLengthOffset);
    h.Reserved = ReadLe32(p + kReservedOffset);
    h.RecordNumber = ReadLe32(p + kRecordNumberOffset);
    h.TimeGenerated = ReadLe32(p + kTimeGeneratedOffset);
    h.EventID = ReadLe32(p + kEventIdOffset);
    h.NumStrings = ReadLe16(p + kNumStringsOffset);
    h.StringOffset = ReadLe32(p + kStringOffsetOffset);
    h.UserSidLength = ReadLe32(p + kUserSidLengthOffset);
    h.UserSidOffset = ReadLe32(p + kUserSidOffsetOffset);
    h.DataLength = ReadLe32(p + kDataLengthOffset);
    h.DataOffset = ReadLe32(p + kDataOffsetOffset);
    return h;
}

std::optional<SidPlace> UserSidPlace(const EventRecordHeader& header) {
    // In 32 bits an offset of 0xFFFFFFF0 with a length of 0x20 would wrap to 0x10 and pass as
    // lying within Length.
    const uint64_t end = static_cast<uint64_t>(header.UserSidOffset) + header.UserSidLength;
    if (header.UserSidLength < kSidFixedSize || end > header.Length) return std::nullopt;
    return SidPlace{header.UserSidOffset, header.UserSidLength};
}

std::optional<std::span<const uint8_t>> ValidSid(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSidFixedSize) return std::nullopt;
    const uint8_t revision = bytes[0];
    const uint8_t subCount = bytes[1];
    if (revision != 1 || subCount > kMaxSubAuthorities) return std::nullopt;
    // Five sub-authorities need 8 + 4 * 5 = 28 bytes; bytes given beyond that are cut off the
    // result.
    const std::size_t needed = kSidFixedSize + 4u * subCount;
    if (needed > bytes.size()) return std::nullopt;
    return bytes.first(needed);
}

std::optional<std::span<const uint8_t>> RecordUserSid(std::span<const uint8_t> record) {
    const auto h = ParseEventRecordHeader(record);
    if (!h) return std::nullopt;
    const auto place = UserSidPlace(*h);
    // UserSidPlace compares with Length alone, and fewer bytes than that may be held; without this
    // test subspan could reach past them.
    if (!place || static_cast<uint64_t>(place->offset) + place->length > record.size()) {
        return std::nullopt;
    }
    return ValidSid(record.subspan(place->offset, place->length));
}

std::string SidToString(std::span<const uint8_t> sid) {
    uint64_t authority = 0;
    // The authority is big-endian, unlike the sub-authorities: bytes 00 00 00 00 00 05 give 5.
    // Nothing checks the size here, so sid must already have passed ValidSid or an equal check.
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

namespace {

/// The bytes of the record that both its Length and what is held cover, when it has a sound
/// fixed part.
std::optional<std::span<const uint8_t>> HeldRecord(std::span<const uint8_t> record,
                                                   EventRecordHeader& header) {
    const auto h = ParseEventRecordHeader(record);
    // A Length below 56 would leave callers less than the fixed part, and their subspan past it
    // would be out of range.
    if (!h || h->Length < kEventRecordFixedSize) return std::nullopt;
    header = *h;
    // With 120 bytes held and a Length of 200, or the reverse, 120 remain.
    return record.first(std::min<std::size_t>(record.size(), h->Length));
}

/// The zero-terminated text at the start of bytes, when its zero is there.
std::optional<std::string_view> TerminatedText(std::span<const uint8_t> bytes) {
    const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    if (zero == bytes.end()) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<std::size_t>(zero - bytes.begin()));
}

}  // namespace

std::optional<std::string_view> RecordSourceName(std::span<const uint8_t> record) {
    EventRecordHeader header;
    const auto held = HeldRecord(record, header);
    if (!held) return std::nullopt;
    // A record of exactly 56 bytes leaves an empty span here, which has no zero and so gives
    // nothing.
    return TerminatedText(held->subspan(kEventRecordFixedSize));
}

namespace {

/// The bytes of a zero-terminated UTF-16LE text at the start of bytes, without its zero, when
/// its zero is there.
std::optional<std::span<const uint8_t>> TerminatedWideText(std::span<const uint8_t> bytes) {
    // Steps by whole units, since zeros of two neighbours can touch: 41 00 00 01 is U+0041 and
    // U+0100, with no terminator in it.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) return bytes.first(i);
    }
    return std::nullopt;
}

/// The insertion string at index by terminated, which gives a text's bytes without its
/// terminator of width bytes, under the checks of RecordInsertionString.
template <typename Terminated>
auto NthInsertionString(std::span<const uint8_t> record, std::size_t index, std::size_t width,
                        Terminated terminated) -> decltype(terminated(record)) {
    EventRecordHeader header;
    const auto held = HeldRecord(record, header);
    if (!held || index >= header.NumStrings || header.StringOffset < kEventRecordFixedSize ||
        header.StringOffset >= held->size()) {
        return std::nullopt;
    }
    std::span<const uint8_t> rest = held->subspan(header.StringOffset);
    // Needs no bound of its own: it ends at index, or when terminated finds no further terminator
    // in what is left.
    for (std::size_t i = 0;; ++i) {
        const auto text = terminated(rest);
        if (!text || i == index) return text;
        // Stays within rest, as the terminator was found there. For "ab", zero, "c", zero with
        // width 1, the first step skips 2 + 1 bytes and leaves "c".
        rest = rest.subspan(text->size() + width);
    }
}

}  // namespace

std::optional<std::string_view> RecordInsertionString(std::span<const uint8_t> record,
                                                      std::size_t index) {
    return NthInsertionString(record, index, 1, TerminatedText);
}

std::optional<std::string> RecordWideComputerName(std::span<const uint8_t> record) {
    EventRecordHeader header;
    const auto held = HeldRecord(record, header);
    if (!held) return std::nullopt;
    const auto source = TerminatedWideText(held->subspan(kEventRecordFixedSize));
    if (!source) return std::nullopt;
    // The 2 skips the source name's own terminator.
    const auto name = TerminatedWideText(held->subspan(kEventRecordFixedSize + source->size() + 2));
    if (!name) return std::nullopt;
    std::string text;
    AppendUtf16AsUtf8(text, name->data(), name->size() / 2);
    return text;
}

std::optional<std::string> RecordWideInsertionString(std::span<const uint8_t> record,
                                                     std::size_t index) {
    // The width must match the terminator that TerminatedWideText looks for, or each later string
    // would start off its place.
    const auto wide = NthInsertionString(record, index, 2, TerminatedWideText);
    if (!wide) return std::nullopt;
    std::string text;
    AppendUtf16AsUtf8(text, wide->data(), wide->size() / 2);
    return text;
}

std::optional<std::span<const uint8_t>> RecordData(std::span<const uint8_t> record) {
    EventRecordHeader header;
    const auto held = HeldRecord(record, header);
    // Data may end exactly where the held bytes do; one byte more gives nothing, not a shortened
    // span.
    if (!held || header.DataLength == 0 || header.DataOffset < kEventRecordFixedSize ||
        static_cast<uint64_t>(header.DataOffset) + header.DataLength > held->size()) {
        return std::nullopt;
    }
    return held->subspan(header.DataOffset, header.DataLength);
}
