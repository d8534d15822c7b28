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
inline constexpr std::size_t kEvtxFileChecksumOffset = 124;    // CRC-32 of the bytes before 120
inline constexpr std::size_t kEvtxFileChecksummed = 120;

// A chunk's header. Its checksum covers the bytes before 120 and from 128 to the header's end;
// the records checksum covers the records, from the header's end to the free space.
inline constexpr std::size_t kEvtxChunkSize = 65536;
inline constexpr std::size_t kEvtxChunkHeaderSize = 512;
inline constexpr char kEvtxChunkSignature[] = "ElfChnk";  // with its NUL, 8 bytes
inline constexpr std::size_t kEvtxFreeSpaceOffset = 48;   // 32 bits, from the chunk's start
inline constexpr std::size_t kEvtxRecordsChecksumOffset = 52;
inline constexpr std::size_t kEvtxChunkChecksummedEnd = 120;  // then the flags and the checksum
inline constexpr std::size_t kEvtxChunkChecksumOffset = 124;
inline constexpr std::size_t kEvtxChunkChecksummedRest = 128;

// A record's header: signature, size, record identifier, time written; its binary XML follows.
inline constexpr uint8_t kEvtxRecordSignature[] = {'*', '*', 0, 0};
inline constexpr std::size_t kEvtxRecordHeaderSize = 24;

// Binary XML. A token's low bits name it; bit 0x40 only says that more follows.
inline constexpr uint8_t kEvtxTokenTypeMask = 0xBF;
inline constexpr uint8_t kEvtxFragmentHeaderToken = 0x0F;  // token, major, minor, flags
inline constexpr std::size_t kEvtxFragmentHeaderSize = 4;
inline constexpr uint8_t kEvtxTemplateInstanceToken = 0x0C;
inline constexpr std::size_t kEvtxTemplateInstanceSize = 10;     // token, 1 byte, id, definition
inline constexpr std::size_t kEvtxTemplateDefinitionOffset = 6;  // 32 bits, from the chunk's start
// A template definition: the next one's offset, its GUID, the size of its data.
inline constexpr std::size_t kEvtxTemplateDefinitionHeaderSize = 24;
inline constexpr std::size_t kEvtxTemplateDataSizeOffset = 20;
// The values: their 32-bit count, then a descriptor each (16-bit size, type, one byte unused).
inline constexpr std::size_t kEvtxValueCountSize = 4;
inline constexpr std::size_t kEvtxValueDescriptorSize = 4;
inline constexpr std::size_t kEvtxValueTypeOffset = 2;
inline constexpr uint8_t kEvtxBinaryXmlValue = 0x21;
