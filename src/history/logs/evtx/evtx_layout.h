#pragma once

#include <cstddef>
#include <cstdint>

// The layout of a .evtx file as far as Vantor reads it itself: a header block, then chunks of a
// fixed size, each a 512-byte header with its records behind it, each record's event in binary
// XML. Offsets are from the start of their own structure; fields are little-endian.

// The file header, in a block of its own.
inline constexpr char kEvtxFileSignature[] = "ElfFile";  // with its NUL, 8 bytes
inline constexpr std::size_t kEvtxFileHeaderBlock = 4096;
inline constexpr std::size_t kEvtxFirstChunkNumberOffset = 8;  // 64 bits
inline constexpr std::size_t kEvtxLastChunkNumberOffset = 16;  // 64 bits
inline constexpr std::size_t kEvtxChunkCountOffset = 42;       // 16 bits
inline constexpr std::size_t kEvtxFileFlagsOffset = 120;       // 32 bits: 1 dirty, 2 full
inline constexpr std::size_t kEvtxFileChecksumOffset = 124;    // CRC-32 of the bytes before 120
inline constexpr std::size_t kEvtxFileChecksummed = 120;

// A chunk's header. Its checksum covers the bytes before 120 and from 128 to the header's end;
// the records checksum covers the records, from the header's end to the free space.
inline constexpr std::size_t kEvtxChunkSize = 65536;
inline constexpr std::size_t kEvtxChunkHeaderSize = 512;
inline constexpr char kEvtxChunkSignature[] = "ElfChnk";       // with its NUL, 8 bytes
inline constexpr std::size_t kEvtxFirstRecordIdOffset = 24;    // 64 bits
inline constexpr std::size_t kEvtxLastRecordIdOffset = 32;     // 64 bits
inline constexpr std::size_t kEvtxFreeSpaceOffset = 48;        // 32 bits, from the chunk's start
inline constexpr std::size_t kEvtxRecordsChecksumOffset = 52;  // 32 bits
inline constexpr std::size_t kEvtxChunkChecksummedEnd = 120;   // then the flags and the checksum
inline constexpr std::size_t kEvtxChunkFlagsOffset = 120;      // 32 bits
inline constexpr std::size_t kEvtxChunkChecksumOffset = 124;   // 32 bits
inline constexpr std::size_t kEvtxChunkChecksummedRest = 128;
// A chunk whose flags have this bit keeps no checksums: neither its header's nor its records'.
inline constexpr uint32_t kEvtxChunkNoChecksumsFlag = 0x4;

// A record's header: signature, size, record identifier, time written; its binary XML follows.
inline constexpr uint8_t kEvtxRecordSignature[] = {'*', '*', 0, 0};
inline constexpr std::size_t kEvtxRecordSizeOffset = 4;      // 32 bits, repeated at its end
inline constexpr std::size_t kEvtxRecordIdOffset = 8;        // 64 bits
inline constexpr std::size_t kEvtxRecordWrittenOffset = 16;  // 64-bit FILETIME
inline constexpr std::size_t kEvtxRecordHeaderSize = 24;
inline constexpr std::size_t kEvtxRecordTrailerSize = 4;

// Binary XML, read field after field. A token's low bits name it; bit 0x40 says that more
// follows (attributes after an element's name, another attribute, more text). Each token's
// fields follow it in the order its comment gives, with their widths.
inline constexpr uint8_t kEvtxTokenTypeMask = 0xBF;
inline constexpr uint8_t kEvtxMoreFlag = 0x40;
inline constexpr uint8_t kEvtxEndOfFragmentToken = 0x00;
// Major and minor version and flags, 8 bits each.
inline constexpr uint8_t kEvtxFragmentHeaderToken = 0x0F;
inline constexpr std::size_t kEvtxFragmentHeaderFieldsSize = 3;
// Dependency (16 bits), data size (32 bits), name offset (32 bits); with kEvtxMoreFlag then the
// attribute list's size (32 bits), its attributes following.
inline constexpr uint8_t kEvtxOpenElementToken = 0x01;
inline constexpr uint8_t kEvtxCloseStartToken = 0x02;
inline constexpr uint8_t kEvtxCloseEmptyToken = 0x03;
inline constexpr uint8_t kEvtxEndElementToken = 0x04;
inline constexpr uint8_t kEvtxTextToken = 0x05;       // value type 8, count 16, UTF-16 units
inline constexpr uint8_t kEvtxAttributeToken = 0x06;  // name offset 32
inline constexpr uint8_t kEvtxCDataToken = 0x07;      // count 16, UTF-16 units
inline constexpr uint8_t kEvtxCharRefToken = 0x08;    // character 16
inline constexpr uint8_t kEvtxEntityRefToken = 0x09;  // name offset 32
inline constexpr uint8_t kEvtxPiTargetToken = 0x0A;   // name offset 32
inline constexpr uint8_t kEvtxPiDataToken = 0x0B;     // count 16, UTF-16 units
inline constexpr uint8_t kEvtxNormalSubstitutionToken = 0x0D;    // value index 16, value type 8
inline constexpr uint8_t kEvtxOptionalSubstitutionToken = 0x0E;  // the same, left out if empty
// One byte unused, the template's identifier (32 bits), its definition's offset (32 bits, from
// the chunk's start); the definition when it lies right behind; then the values.
inline constexpr uint8_t kEvtxTemplateInstanceToken = 0x0C;
// A template definition: the next one's offset (32 bits), its GUID, the size of its data (32
// bits), its binary XML.
inline constexpr std::size_t kEvtxGuidSize = 16;
// The values: their count (32 bits), then a descriptor each: size (16 bits), type (8 bits), one
// byte unused; then the values' bytes in turn.
inline constexpr std::size_t kEvtxValueDescriptorSize = 4;
// A name: the next name's offset (32 bits), a hash (16 bits), the count of UTF-16 units (16
// bits), the units and a NUL (16 bits). An element's or attribute's name offset that points
// right behind itself holds the name there, inside the record.

// Value types of the substitutions; kEvtxArrayFlag marks an array of the type.
inline constexpr uint8_t kEvtxNullValue = 0x00;
inline constexpr uint8_t kEvtxStringValue = 0x01;  // UTF-16
inline constexpr uint8_t kEvtxAnsiStringValue = 0x02;
inline constexpr uint8_t kEvtxInt8Value = 0x03;  // signed and unsigned in turn up to 64 bits
inline constexpr uint8_t kEvtxUInt64Value = 0x0A;
inline constexpr uint8_t kEvtxBoolValue = 0x0D;  // 32 bits
inline constexpr uint8_t kEvtxBinaryValue = 0x0E;
inline constexpr uint8_t kEvtxGuidValue = 0x0F;
inline constexpr uint8_t kEvtxFileTimeValue = 0x11;
inline constexpr uint8_t kEvtxSystemTimeValue = 0x12;
inline constexpr uint8_t kEvtxSidValue = 0x13;
inline constexpr uint8_t kEvtxHexInt32Value = 0x14;
inline constexpr uint8_t kEvtxHexInt64Value = 0x15;
inline constexpr uint8_t kEvtxBinaryXmlValue = 0x21;
inline constexpr uint8_t kEvtxArrayFlag = 0x80;

// FILETIME counts 100 ns from 1601-01-01 UTC.
inline constexpr uint64_t kEvtxTicksPerSecond = 10000000;
inline constexpr uint64_t kEvtxSecondsFrom1601To1970 = 11644473600;

// What reading a file may hold, whatever its bytes say. A sound System log needs a few KiB an
// event and a few MiB in all; a hostile one could make each byte of a chunk a value of its own,
// repeated by every element of a template that a record uses many times over. Past a bound the
// record, or the events that would pass it, are left out and told, and the rest is read.
// Elements and values of binary XML nested in each other.
inline constexpr int kEvtxMaxDepth = 64;
// The steps of one record's binary XML, its templates and values walked as often as used.
inline constexpr uint64_t kEvtxRecordSteps = 1 << 17;
// The bytes of the template definitions one chunk's records use; their compiled steps take at
// most sixteen bytes a byte of them.
inline constexpr uint64_t kEvtxChunkTemplateBytes = 8 * kEvtxChunkSize;
// The bytes one record's event holds while it is read: its texts, values and binary data.
inline constexpr uint64_t kEvtxEventBytes = 1 << 20;
// The steps and the bytes of events of all the records of one chunk together, so that neither
// what the chunk keeps nor the time it takes grows with the count of its records.
inline constexpr uint64_t kEvtxChunkSteps = 1 << 20;
inline constexpr uint64_t kEvtxChunkEventBytes = 4 << 20;
// The bytes the events that matter of the whole file hold together, decoded (each keeps less).
inline constexpr uint64_t kEvtxFileKeptBytes = 64 << 20;
