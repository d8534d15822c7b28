/*
 * Builds event log records byte by byte for tests. Both encoders start from a zeroed fixed part,
 * append the variable parts while noting where each begins, close with the total length, and only
 * then fill in the fixed part, when the offsets and sizes are known. Offsets count from the start
 * of the record, which is the start of the vector. EncodeEventRecord writes its text as UTF-16 and
 * can declare false values; ProviderRecordBytes writes single-byte text.
 */
#include "support/event_record_writer.h"

#include <algorithm>

#include "support/le_bytes.h"

namespace {

// Offsets in the fixed part of EVENTLOGRECORD.
constexpr std::size_t kLengthAt = 0;
constexpr std::size_t kSignatureAt = 4;
constexpr std::size_t kRecordNumberAt = 8;
constexpr std::size_t kTimeGeneratedAt = 12;
constexpr std::size_t kTimeWrittenAt = 16;
constexpr std::size_t kEventIdAt = 20;
constexpr std::size_t kEventTypeAt = 24;
// Bytes 28 to 35, between this field and the string offset, have no constant here and stay zero.
constexpr std::size_t kNumStringsAt = 26;
constexpr std::size_t kStringOffsetAt = 36;
constexpr std::size_t kUserSidLengthAt = 40;
constexpr std::size_t kUserSidOffsetAt = 44;
constexpr std::size_t kDataLengthAt = 48;
constexpr std::size_t kDataOffsetAt = 52;
constexpr std::size_t kFixedSize = 56;
constexpr uint8_t kInformationEvent = 4;

// Widens each byte with a zero high byte, which is right for ASCII only. The terminator is written
// before the loop ends.
void AppendUtf16(std::vector<uint8_t>& out, const char* ascii) {
    for (const char* c = ascii;; ++c) {
        out.push_back(static_cast<uint8_t>(*c));
        out.push_back(0);
        if (*c == '\0') break;
    }
}

// Adds zeros up to the next multiple of four: 90 becomes 92, and 92 stays.
void PadTo4(std::vector<uint8_t>& out) { out.resize((out.size() + 3) / 4 * 4); }

// Copies the bytes unchanged, so the caller supplies them in the code page wanted.
void AppendAnsi(std::vector<uint8_t>& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size() + 1, 0);  // with its zero
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<uint8_t> SidBytes(uint8_t authority, const std::vector<uint32_t>& subAuthorities,
                              uint8_t revision) {
    // The authority takes six bytes, highest first, and only the last is set, so it goes up to
    // 255. SidBytes(5, {18}) gives 01 01, five zeros, 05, then 12 00 00 00: 12 bytes.
    std::vector<uint8_t> sid = {
        revision, static_cast<uint8_t>(subAuthorities.size()), 0, 0, 0, 0, 0, authority};
    for (uint32_t v : subAuthorities) AppendLe32(sid, v);
    return sid;
}

std::vector<uint8_t> EncodeEventRecord(const EventRecordEntry& entry, uint32_t number) {
    std::vector<uint8_t> r(kFixedSize, 0);
    if (entry.withNames) {
        AppendUtf16(r, "EventLog");
        AppendUtf16(r, "FIXTURE");
        PadTo4(r);
    }
    // With names, the two texts take 18 and 16 bytes after the 56 fixed ones; 90 is padded to 92,
    // where the SID starts. Without names it starts at 56.
    const auto sidOffset = static_cast<uint32_t>(r.size());
    r.insert(r.end(), entry.sid.begin(), entry.sid.end());
    PadTo4(r);
    const auto stringOffset = static_cast<uint32_t>(r.size());
    for (const std::u16string& text : entry.strings) {
        for (const char16_t unit : text) AppendLe16(r, unit);
        AppendLe16(r, 0);
    }
    // The sum is made in 64 bits so that adding 3 cannot wrap for a count near the 32-bit limit.
    // An extraBytes of 5 adds 8 bytes.
    r.resize(r.size() + (uint64_t{entry.extraBytes} + 3) / 4 * 4, 'x');
    const auto dataOffset = static_cast<uint32_t>(r.size());
    r.insert(r.end(), entry.data.begin(), entry.data.end());
    PadTo4(r);
    // The length counts its own closing copy, hence the 4.
    const auto length = static_cast<uint32_t>(r.size() + 4);
    AppendLe32(r, length);

    PutLe32(r, kLengthAt, entry.length.value_or(length));
    PutLe32(r, kSignatureAt, kLfLeSignature);
    PutLe32(r, kRecordNumberAt, number);
    PutLe32(r, kTimeGeneratedAt, entry.time);
    PutLe32(r, kTimeWrittenAt, entry.time);
    PutLe32(r, kEventIdAt, entry.eventId);
    r[kEventTypeAt] = kInformationEvent;
    // With no strings given, the extra bytes are declared as one string.
    PutLe16(r, kNumStringsAt,
            static_cast<uint16_t>(entry.strings.empty() ? (entry.extraBytes > 0 ? 1 : 0)
                                                        : entry.strings.size()));
    PutLe32(r, kStringOffsetAt, stringOffset);
    PutLe32(r, kUserSidLengthAt, entry.sidLength.value_or(static_cast<uint32_t>(entry.sid.size())));
    // A record without a SID declares offset 0 unless the entry overrides it.
    PutLe32(r, kUserSidOffsetAt, entry.sidOffset.value_or(entry.sid.empty() ? 0 : sidOffset));
    PutLe32(r, kDataLengthAt, static_cast<uint32_t>(entry.data.size()));
    // Without data the offset points at the closing length, 56 in the smallest record of 60 bytes.
    PutLe32(r, kDataOffsetAt, entry.data.empty() ? length - 4 : dataOffset);
    return r;
}

std::vector<uint8_t> EventRecordBytes(uint32_t eventId, uint32_t time,
                                      const std::vector<uint8_t>& sid,
                                      std::optional<uint32_t> sidOffset,
                                      std::optional<uint32_t> sidLength) {
    // The fields not named keep their defaults. A 12-byte SID gives 56 + 12 + 4 = 72 bytes.
    return EncodeEventRecord({.eventId = eventId,
                              .time = time,
                              .sid = sid,
                              .withNames = false,
                              .sidOffset = sidOffset,
                              .sidLength = sidLength});
}

std::vector<uint8_t> ProviderRecordBytes(uint32_t eventId, uint32_t time,
                                         std::string_view sourceName,
                                         const std::vector<std::string>& strings,
                                         const std::vector<uint8_t>& sid,
                                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> r(kFixedSize, 0);
    AppendAnsi(r, sourceName);
    AppendAnsi(r, "FIXTURE");
    PadTo4(r);
    // A source name of six characters takes 7 bytes and "FIXTURE" 8, so 71 is padded to 72 for the
    // SID.
    const auto sidOffset = static_cast<uint32_t>(r.size());
    r.insert(r.end(), sid.begin(), sid.end());
    // No padding separates the SID, the strings and the data; only the end of the data is padded,
    // to align the closing length.
    const auto stringOffset = static_cast<uint32_t>(r.size());
    for (const std::string& text : strings) AppendAnsi(r, text);
    const auto dataOffset = static_cast<uint32_t>(r.size());
    r.insert(r.end(), data.begin(), data.end());
    PadTo4(r);
    const auto length = static_cast<uint32_t>(r.size() + 4);
    AppendLe32(r, length);

    PutLe32(r, kLengthAt, length);
    PutLe32(r, kSignatureAt, kLfLeSignature);
    PutLe32(r, kTimeGeneratedAt, time);
    PutLe32(r, kTimeWrittenAt, time);
    PutLe32(r, kEventIdAt, eventId);
    r[kEventTypeAt] = kInformationEvent;
    PutLe16(r, kNumStringsAt, static_cast<uint16_t>(strings.size()));
    PutLe32(r, kStringOffsetAt, stringOffset);
    PutLe32(r, kUserSidLengthAt, static_cast<uint32_t>(sid.size()));
    PutLe32(r, kUserSidOffsetAt, sid.empty() ? 0 : sidOffset);
    PutLe32(r, kDataLengthAt, static_cast<uint32_t>(data.size()));
    PutLe32(r, kDataOffsetAt, data.empty() ? length - 4 : dataOffset);
    return r;
}
