#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Event identifiers as a Windows XP System log stores them, severity and facility bits set.
namespace evt_id {
inline constexpr uint32_t kBoot = 0x80001775;            // 6005
inline constexpr uint32_t kShutdown = 0x80001776;        // 6006
inline constexpr uint32_t kServiceControl = 0x40001B7B;  // 7035
inline constexpr uint32_t kServiceState = 0x40001B7C;    // 7036
}  // namespace evt_id

/// "LfLe": the signature of every record and of the .evt file header.
inline constexpr uint32_t kLfLeSignature = 0x654c664c;

/// The binary form of a SID: revision, sub-authority count, the 48-bit identifier authority
/// (big-endian, as stored) and the sub-authorities little-endian. SidBytes(5, {18}) is
/// S-1-5-18, SYSTEM; SidBytes(5, {21, a, b, c, rid}) a domain account.
std::vector<uint8_t> SidBytes(uint8_t authority, const std::vector<uint32_t>& subAuthorities,
                              uint8_t revision = 1);

/// One record to write.
struct EventRecordEntry {
    uint32_t eventId = 0;
    uint32_t time = 0;         ///< TimeGenerated and TimeWritten, seconds since 1970 UTC
    std::vector<uint8_t> sid;  ///< the user SID as stored; empty for none
    uint32_t extraBytes = 0;   ///< bytes after the SID and strings, rounded up to 4 bytes
    /// The source and computer names after the fixed part. Without them, a record with no SID
    /// and no extra bytes is the smallest the layout allows: 60 bytes.
    bool withNames = true;
    /// What the fixed part declares instead of the true UserSidOffset, UserSidLength and
    /// leading Length, to write a damaged record; the closing length stays the true one.
    std::optional<uint32_t> sidOffset = std::nullopt;
    std::optional<uint32_t> sidLength = std::nullopt;
    std::optional<uint32_t> length = std::nullopt;
    std::vector<std::u16string> strings = {};  ///< insertion strings, UTF-16LE as a .evt has them
    std::vector<uint8_t> data = {};            ///< the binary data, after the extra bytes
};

/// The bytes of one record in the EVENTLOGRECORD layout: the fixed part, source and computer
/// names (unless left out), the SID, the extra bytes and the closing length. Written from the
/// layout on its own, so that a slip in the reader's offsets is not mirrored here.
std::vector<uint8_t> EncodeEventRecord(const EventRecordEntry& entry, uint32_t number = 0);

/// The smallest record of eventId at time, as the live log hands it over: no names, strings or
/// data, only sid behind the fixed part. sidOffset and sidLength, when given, replace the true
/// values in the fixed part.
std::vector<uint8_t> EventRecordBytes(uint32_t eventId, uint32_t time,
                                      const std::vector<uint8_t>& sid = {},
                                      std::optional<uint32_t> sidOffset = std::nullopt,
                                      std::optional<uint32_t> sidLength = std::nullopt);

/// A record as Windows Vista and later hand it over through ReadEventLogA: after the fixed part
/// the source name (the event's provider) and the computer name in the ANSI code page, then sid
/// (if any) at a multiple of four, then the insertion strings (the event's values in order),
/// each zero-terminated, the binary data, padding to a multiple of four and the closing length.
std::vector<uint8_t> ProviderRecordBytes(uint32_t eventId, uint32_t time,
                                         std::string_view sourceName,
                                         const std::vector<std::string>& strings,
                                         const std::vector<uint8_t>& sid = {},
                                         const std::vector<uint8_t>& data = {});
