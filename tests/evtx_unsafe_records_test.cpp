// The records that libevtx 20181227 cannot be given safely, in made-up files of one chunk.
#include "history/logs/evtx_unsafe_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/le_bytes.h"
#include "support/scratch_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kHeader = 4096, kChunk = 65536, kRecordAt = 512;

/// A template instance at at whose definition lies before it (at chunk offset 0, as far as
/// the walk cares), with count values: the first of them binary XML when nested holds more, the
/// others empty. Gives where it ends.
std::size_t PutInstance(Bytes& chunk, std::size_t at, uint32_t count, bool nested) {
    chunk[at] = 0x0C;
    PutLe32(chunk, at + 6, 0);
    const std::size_t values = at + 10;
    PutLe32(chunk, values, count);
    const std::size_t descriptors = std::min<std::size_t>(count, 4);
    for (std::size_t i = 0; i < descriptors; ++i) {
        chunk[values + 4 + 4 * i + 2] = i == 0 && nested ? 0x21 : 0x01;
    }
    return values + 4 + 4 * descriptors;
}

/// A file of one chunk whose first record holds a template instance, and that instance's
/// first value another one, depth times over; the innermost has count values.
Bytes File(int depth, uint32_t count, std::size_t recordAt = kRecordAt) {
    Bytes file(kHeader + kChunk, 0);
    std::copy_n("ElfFile", 8, file.begin());
    Bytes chunk(kChunk, 0);
    std::copy_n("ElfChnk", 8, chunk.begin());
    std::copy_n("**\0\0", 4, chunk.begin() + static_cast<std::ptrdiff_t>(recordAt));
    std::size_t at = recordAt + 24;
    chunk[at] = 0x0F;  // fragment header
    at += 4;
    for (int level = 0; level < depth; ++level) {
        const std::size_t data = PutInstance(chunk, at, 1, true);
        chunk[data - 4] = static_cast<uint8_t>(kChunk - data);  // the value runs on
        at = data;
    }
    PutInstance(chunk, at, count, false);
    std::copy(chunk.begin(), chunk.end(), file.begin() + kHeader);
    return file;
}

TEST(EvtxRecordsAreSafe, FindsTemplatesThatLibevtxWouldReadFarPastTheirChunk) {
    const struct {
        const char* what;
        Bytes file;
        const char* fault;  ///< part of the reason, empty when the file is safe
    } cases[] = {
        {"a template of a few values", File(0, 3), ""},
        {"a count whose fourfold passes 32 bits and wraps into the chunk", File(0, 0x40000002),
         "the record at offset 0x1200 is one that libevtx cannot read safely: a template of "
         "1073741826 values at chunk offset 0x226"},
        {"the same in a record left in free space", File(0, 0xC0000001, 0x9000),
         "the record at offset 0xA000 is one that libevtx cannot read safely: a template of "
         "3221225473 values"},
        {"a count too large even when wrapped: libevtx turns it down itself", File(0, 0x3FFFFFFF),
         ""},
        {"a count whose fourfold wraps past the chunk: turned down as well", File(0, 0x40004000),
         ""},
        {"values of binary XML nested as deep as is safe", File(kMaxValueNesting, 3), ""},
        {"values of binary XML nested deeper", File(kMaxValueNesting + 1, 3),
         "its values hold binary XML nested more than 32 deep"},
        {"a wrapping count inside nested values", File(3, 0x40000001), "a template of 1073741825"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("unsafe.evtx");
        WriteBytes(file.path(), c.file);
        std::ifstream stream(file.path(), std::ios::binary);
        std::string fault;
        const bool safe = EvtxRecordsAreSafe(stream, c.file.size(), fault);
        if (*c.fault == '\0') {
            EXPECT_TRUE(safe) << fault;
        } else {
            ASSERT_FALSE(safe);
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
    }
}

}  // namespace
