#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The fields the readers use of the fixed part of a record in the Windows EVENTLOGRECORD
/// layout (little-endian), shared by the live System log and saved .evt files.
struct EventRecordHeader {
    uint32_t Length = 0;    ///< whole record, fixed and variable part, including the closing copy
    uint32_t Reserved = 0;  ///< the signature "LfLe"
    uint32_t RecordNumber = 0;
    uint32_t TimeGenerated = 0;  ///< seconds since 1970-01-01 UTC
    uint32_t EventID = 0;
    uint16_t NumStrings = 0;  ///< insertion strings from StringOffset on
    uint32_t StringOffset = 0;
    uint32_t UserSidLength = 0;
    uint32_t UserSidOffset = 0;
    uint32_t DataLength = 0;  ///< the record's binary data, from DataOffset on
    uint32_t DataOffset = 0;
};

constexpr std::size_t kEventRecordFixedSize = 56;
constexpr uint32_t kEventLogSignature = 0x654c664c;  // "LfLe"

/// The fields of the fixed part of the record at the start of bytes, or nothing when fewer than
/// 56 bytes are given. No field is checked here.
std::optional<EventRecordHeader> ParseEventRecordHeader(std::span<const uint8_t> bytes);

/// Where a record's user SID lies, counted in bytes from the record's start.
struct SidPlace {
    uint32_t offset = 0;
    uint32_t length = 0;
};

/// The most bytes a valid SID takes: the fixed part and 15 sub-authorities.
constexpr std::size_t kMaxSidSize = 8 + 15 * 4;

/// Where the header puts the user SID when it declares one that can be valid: a length of at
/// least a SID's 8-byte fixed part, and offset + length within Length (64-bit sum, so no
/// overflow). Nothing otherwise. For a reader that holds only part of a record.
std::optional<SidPlace> UserSidPlace(const EventRecordHeader& header);

/// The SID at the start of bytes when it is valid: revision 1, at most 15 sub-authorities, and
/// the length its count implies within bytes. Nothing otherwise.
std::optional<std::span<const uint8_t>> ValidSid(std::span<const uint8_t> bytes);

/// The record's user SID when it is present and valid: a length other than 0, offset and length
/// within both Length and the bytes held (64-bit sums, so no overflow), revision 1, and the
/// length its sub-authority count implies within UserSidLength. Nothing otherwise.
std::optional<std::span<const uint8_t>> RecordUserSid(std::span<const uint8_t> record);

/// The standard string form of a valid SID ("S-1-5-21-...").
std::string SidToString(std::span<const uint8_t> sid);

/// The account name of a SID without a lookup on this computer: the well-known service accounts
/// by name, any other SID in its string form.
std::string OfflineAccountName(std::span<const uint8_t> sid);

/// The record's source name (on Windows Vista and later, the event's provider): the
/// zero-terminated text right after the fixed part, when its zero lies within both Length and
/// the bytes held. Nothing otherwise.
std::optional<std::string_view> RecordSourceName(std::span<const uint8_t> record);

/// The computer name of a saved .evt's record, whose texts are UTF-16: the zero-terminated text
/// right after the source name's zero, as UTF-8, when both zeros lie within both Length and the
/// bytes held. Nothing otherwise.
std::optional<std::string> RecordWideComputerName(std::span<const uint8_t> record);

/// The record's insertion string at index (on Windows Vista and later, the event's values in
/// order): of the NumStrings zero-terminated texts from StringOffset on, which must lie after
/// the fixed part, each with its zero within both Length and the bytes held (64-bit sums, so no
/// overflow). Nothing when index is not below NumStrings or any string up to it is not whole.
std::optional<std::string_view> RecordInsertionString(std::span<const uint8_t> record,
                                                      std::size_t index);

/// The same for a record as Windows stores it in a saved .evt, whose strings are UTF-16LE, each
/// closed by a zero of two bytes: the text as UTF-8, U+FFFD for a unit that is no character.
std::optional<std::string> RecordWideInsertionString(std::span<const uint8_t> record,
                                                     std::size_t index);

/// The record's binary data: DataLength bytes from DataOffset, which must lie after the fixed
/// part and within both Length and the bytes held (64-bit sums, so no overflow). Nothing
/// otherwise, and for a record without data.
std::optional<std::span<const uint8_t>> RecordData(std::span<const uint8_t> record);
