// Made-up .evtx files damaged in each way the reader names: the problems it tells, as codes
// and numbers, and their Chinese sentences, which say in words what was lost.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/read_problem.h"
#include "support/evtx_crafted_logs.h"
#include "support/evtx_writer.h"
#include "support/le_bytes.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Code = ProblemCode;
using Told = std::vector<std::pair<Code, std::vector<uint64_t>>>;

// The size of a chunk, and where its first record starts, right after the chunk's header.
constexpr std::size_t kChunk = 65536, kRecord = 512;

// Chunks are counted from 0 and follow the 4096-byte header block, so chunk 1 starts at 0x1000 +
// 0x10000 = 0x11000.
uint64_t ChunkAt(uint64_t index) { return 0x1000 + index * kChunk; }

// Reads four bytes without a check, so at + 3 must lie inside b.
uint32_t Le32(const Bytes& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

/// Where the first record of a chunk of ThreeChunks keeps its template instance's count of
/// values: its template is defined in place, the values after it.
std::size_t CountOfValues(const Bytes& chunk) {
    // The first record starts at 512. Its header takes 24 bytes, the fragment header 4 and the
    // template instance's own fields 10, so the definition starts at 550. Its header is 24 bytes
    // long and ends with the size of the body, at 20. The count of values comes right after that
    // body.
    const std::size_t definition = kRecord + 24 + 4 + 10;
    return definition + 24 + Le32(chunk, definition + 20);
}

/// The file offset of the n-th record (from 1) of the first chunk of a file.
uint64_t RecordOffset(const Bytes& chunk, int n) {
    std::size_t at = kRecord;
    // Walks from record to record by the size each one keeps at its offset 4. For n = 1 nothing is
    // added and the result is 0x1000 + 512 = 0x1200.
    for (int record = 1; record < n; ++record) at += Le32(chunk, at + 4);
    return ChunkAt(0) + at;
}

/// The file of ThreeChunks after change did its damage to them, the file header counting
/// counted chunks when given.
Bytes Damaged(const std::function<void(std::vector<Bytes>&)>& change,
              std::optional<uint16_t> counted = std::nullopt) {
    // The damage is done before the file is put together, so the file header is built for the
    // damaged chunks. Their own checksums are not renewed here: a change that should get past them
    // has to seal the chunk again, or set the flag that it keeps none.
    std::vector<Bytes> chunks = ThreeChunks();
    change(chunks);
    return BuildEvtx(chunks, counted);
}

/// A chunk of records 10 to 12 whose file is cut inside it, keep bytes into it.
Bytes CutInsideAFourthChunk(std::size_t keep, uint16_t counted) {
    std::vector<Bytes> chunks = ThreeChunks();
    std::vector<EvtxTestEvent> events;
    // The ids go on from the nine records of ThreeChunks, so the only gap in the numbers is the
    // one the cut makes.
    for (uint64_t id = 10; id <= 12; ++id) events.push_back({"EventLog", 6005, id, 1700000000});
    chunks.push_back(EvtxChunksOf(events).at(0));
    Bytes file = BuildEvtx(chunks, counted);
    // Cut after the file is built, so the header still counts what it was told to, whatever is
    // left of the fourth chunk.
    file.resize(ChunkAt(3) + keep);
    return file;
}

/// The ASCII letters of a code page 936 text that are neither inside its two-byte characters,
/// nor in a hexadecimal number, nor in one of the words allowed.
std::string StrayLetters(const std::string& text) {
    static const char* const kAllowed[] = {".evtx", "Windows"};
    std::string stray;
    for (std::size_t i = 0; i < text.size();) {
        // In code page 936 a byte from 0x81 on leads a two-byte character whose second byte may
        // have the value of an ASCII letter. Both are skipped together, or half a character would
        // be reported as a stray letter.
        if (static_cast<unsigned char>(text[i]) >= 0x81) {
            i += 2;
            continue;
        }
        if (text.compare(i, 2, "0x") == 0) {
            // The x of the prefix and the digits a to f are letters too, so the whole number is
            // passed over.
            i += 2;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) ++i;
            continue;
        }
        bool word = false;
        for (const std::string allowed : kAllowed) {
            if (text.compare(i, allowed.size(), allowed) == 0) {
                i += allowed.size();
                word = true;
                break;
            }
        }
        // Starts over at the new place, since a two-byte character, a number or another allowed
        // word may follow directly.
        if (word) continue;
        if (std::isalpha(static_cast<unsigned char>(text[i]))) stray += text[i];
        ++i;
    }
    return stray;
}

TEST(EvtxDamageProblems, EachDamageIsToldByItsCodesAndNumbersAndInChineseWords) {
    const struct {
        const char* what;
        std::function<Bytes()> file;
        // The problems in the order they are told, each with its numbers. In most cases a problem
        // that names the chunk or record comes first, then the cause, then the record numbers
        // lost.
        Told told;
    } cases[] = {
        {"the file header's checksum fails",
         [] {
             Bytes b = BuildEvtx(ThreeChunks());
             // Flipped in the finished file, after its header's checksum was computed. No record
             // is told as lost for it.
             b[100] ^= 0x01;
             return b;
         },
         {{Code::EvtxFileHeaderChecksum, {}}}},
        {"a zeroed chunk among those in use",
         [] { return Damaged([](auto& c) { std::fill(c[1].begin(), c[1].end(), 0); }); },
         {{Code::EvtxNotAChunk, {1, ChunkAt(1)}}, {Code::EvtxRecordsLost, {4, 6}}}},
        {"the first chunk zeroed",
         [] { return Damaged([](auto& c) { std::fill(c[0].begin(), c[0].end(), 0); }); },
         {{Code::EvtxNotAChunk, {0, ChunkAt(0)}}, {Code::EvtxRecordsBeforeLost, {4}}}},
        {"a chunk's header changed",
         [] { return Damaged([](auto& c) { c[1][20] ^= 0x80; }); },
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxChunkHeaderChecksum, {}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a chunk's records changed",
         [] { return Damaged([](auto& c) { c[2][kRecord + 40] ^= 0x01; }); },
         {{Code::EvtxChunkDamaged, {2, ChunkAt(2)}},
          {Code::EvtxRecordsChecksum, {}},
          {Code::EvtxRecordsAfterLost, {6}}}},
        {"a free space offset past the chunk",
         [] {
             return Damaged([](auto& c) {
                 PutLe32(c[1], 48, 0x20000);
                 // Sealing again makes the checksums fit the changed header. Without it the chunk
                 // would be told by its checksum and the offset would never be the reason.
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxFreeSpaceOutside, {0x20000}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a free space offset one past the chunk, in a chunk that keeps no checksums",
         [] {
             return Damaged([](auto& c) {
                 // This flag says that the chunk keeps no checksums, so the change below needs no
                 // sealing and the range check has to catch it alone.
                 c[1][120] = 0x04;
                 // 0x10001 is 65537, one more than the chunk's size, the nearest value outside at
                 // the upper end.
                 PutLe32(c[1], 48, 0x10001);
             });
         },
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxFreeSpaceOutside, {0x10001}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a free space offset inside the chunk's header, in a chunk that keeps no checksums",
         [] {
             return Damaged([](auto& c) {
                 c[1][120] = 0x04;
                 // 511 is one below the first record's place, the nearest value outside at the
                 // lower end.
                 PutLe32(c[1], 48, kRecord - 1);
             });
         },
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxFreeSpaceOutside, {kRecord - 1}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a header that numbers its records downwards",
         [] {
             return Damaged([](auto& c) {
                 // The low bytes of the first and last record numbers, turned from 4 and 6 into 6
                 // and 4. The loss is still told as 4 to 6: as with the zeroed chunk, that range
                 // follows from the neighbours, which end at 3 and start again at 7.
                 c[1][24] = 6;
                 c[1][32] = 4;
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxRecordsNumberedDown, {6, 4}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a chunk repeated",
         [] { return Damaged([](auto& c) { c.insert(c.begin() + 2, c[1]); }); },
         {{Code::EvtxChunkRepeats, {2, ChunkAt(2), 4, 6, 1}}}},
        {"records missing from a chunk's own range",
         [] {
             return Damaged([](auto& c) {
                 // The header now claims records up to 11 while the chunk holds 7 to 9, so 10 and
                 // 11 are missing.
                 c[2][32] = 11;
                 SealEvtxChunk(c[2]);
             });
         },
         {{Code::EvtxRecordsMissing, {10, 11, 2, ChunkAt(2)}}}},
        {"a record missing from a chunk's own range",
         [] {
             return Damaged([](auto& c) {
                 // One record short, 10 alone, which has a code of its own with a single number in
                 // place of a range.
                 c[2][32] = 10;
                 SealEvtxChunk(c[2]);
             });
         },
         {{Code::EvtxRecordMissing, {10, 2, ChunkAt(2)}}}},
        {"a record outside its chunk's range",
         [] {
             return Damaged([](auto& c) {
                 // The header now starts at 8, so record 7, which is still there, lies outside 8
                 // to 9. It is told as out of range and not as lost.
                 c[2][24] = 8;
                 SealEvtxChunk(c[2]);
             });
         },
         {{Code::EvtxRecordOutsideRange, {7, 2, ChunkAt(2), 8, 9}}}},
        {"no record where one should start",
         [] {
             return Damaged([](auto& c) {
                 // Breaks the signature of the chunk's first record. No record comes before it in
                 // the chunk, so all three are lost.
                 c[1][kRecord] = 'X';
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkRecordFault, {1, ChunkAt(1)}},
          {Code::EvtxNoRecordAt, {kRecord}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a record's size past its chunk",
         [] {
             return Damaged([](auto& c) {
                 // 0x20000 is twice the chunk's size.
                 PutLe32(c[1], kRecord + 4, 0x20000);
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkRecordFault, {1, ChunkAt(1)}},
          {Code::EvtxRecordSizePast, {kRecord, 0x20000}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a record shorter than its header and closing size",
         [] {
             return Damaged([](auto& c) {
                 // The smallest record is a header of 24 bytes and a closing size of 4, so 27 is
                 // one byte too few.
                 PutLe32(c[1], kRecord + 4, 27);
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkRecordFault, {1, ChunkAt(1)}},
          {Code::EvtxRecordSizePast, {kRecord, 27}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a record that does not repeat its size",
         [] {
             return Damaged([](auto& c) {
                 const uint32_t size = Le32(c[1], kRecord + 4);
                 // A record's last four bytes repeat its size. One bit changed there makes the two
                 // disagree while the size in front stays right.
                 c[1][kRecord + size - 4] ^= 0x01;
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxChunkRecordFault, {1, ChunkAt(1)}},
          {Code::EvtxRecordSizeNotRepeated, {kRecord}},
          {Code::EvtxRecordsLost, {4, 6}}}},
        {"a header that counts chunks the file does not hold",
         [] { return BuildEvtx(ThreeChunks(), 5); },
         {{Code::EvtxCutShortCounted, {5, 3}}, {Code::EvtxRecordsAfterLost, {9}}}},
        {"a file cut inside its last chunk",
         [] { return CutInsideAFourthChunk(1000, 4); },
         {{Code::EvtxCutShortCounted, {4, 3}},
          {Code::EvtxCutChunkRecordsLost, {10, 12, 3, ChunkAt(3)}}}},
        {"a file cut inside a chunk the header counts others after",
         [] { return CutInsideAFourthChunk(1000, 6); },
         {{Code::EvtxCutShortCounted, {6, 3}},
          {Code::EvtxCutChunkRecordsLostAndMore, {10, 12, 3, ChunkAt(3), 2}}}},
        {"a file that ends in part of a chunk it does not count",
         [] { return CutInsideAFourthChunk(100, 3); },
         {{Code::EvtxCutShortInside, {100, 3, ChunkAt(3)}}, {Code::EvtxRecordsAfterLost, {9}}}},
        {"a record nested too deep",
         [] {
             EvtxChunkWriter chunk;
             for (uint64_t id = 1; id <= 3; ++id) {
                 chunk.AddRecord(id, 1700000000, [id](EvtxBinaryXmlWriter& xml) {
                     // Only record 2 is nested, far past the 64 levels told as the limit, and its
                     // neighbours are read. It starts at 0x13A6, which is 0x1A6 bytes, the size of
                     // record 1, after the first record's place at 0x1200.
                     PlainEvent(xml, id, id == 2 ? 1100 : 0);
                 });
             }
             return BuildEvtx({chunk.Finish()});
         },
         {{Code::EvtxRecordDoesNotParse, {2, 0x13A6}}, {Code::EvtxNestedTooDeep, {64}}}},
        {"every record nested too deep",
         [] {
             EvtxChunkWriter chunk;
             // Three records failing in the same way are told as one problem with their count, the
             // number of the first and its offset, and the cause is given once.
             for (uint64_t id = 1; id <= 3; ++id) {
                 chunk.AddRecord(id, 1700000000,
                                 [id](EvtxBinaryXmlWriter& xml) { PlainEvent(xml, id, 100); });
             }
             return BuildEvtx({chunk.Finish()});
         },
         {{Code::EvtxRecordsDoNotParse, {3, 1, ChunkAt(0) + kRecord}},
          {Code::EvtxNestedTooDeep, {64}}}},
        {"a record that takes too many steps",
         [] { return BuildEvtx({NestedValues(1000, 5)}); },
         {{Code::EvtxRecordDoesNotParse, {2, 0x13A6}}, {Code::EvtxTooManySteps, {131072}}}},
        {"a count of values past its record",
         [] {
             return Damaged([](auto& c) {
                 // The count is chosen to overflow: at 4 bytes for each value's size and type it
                 // makes 0x100000008, which is 8 in 32 bits and would seem to fit. The chunk's
                 // other two records are still read, so none is told as lost.
                 PutLe32(c[1], CountOfValues(c[1]), 0x40000002);
                 SealEvtxChunk(c[1]);
             });
         },
         {{Code::EvtxRecordDoesNotParse, {4, ChunkAt(1) + kRecord}},
          {Code::EvtxValueCountPastRecord, {0x40000002, CountOfValues(ThreeChunks()[1])}}}},
        {"a record whose event would hold more than an event may",
         [] { return BuildEvtx({StringArrayBomb(1800, 16384)}); },
         {{Code::EvtxRecordDoesNotParse, {1, ChunkAt(0) + kRecord}},
          {Code::EvtxEventTooLarge, {1 << 20}}}},
        {"template definitions that take more than a chunk's may",
         [] { return BuildEvtx({OverlappingTemplates()}); },
         {{Code::EvtxRecordDoesNotParse, {10, RecordOffset(OverlappingTemplates(), 10)}},
          {Code::EvtxTemplatesTooLarge, {8 * kChunk}}}},
        {"a chunk of events that would hold more than a chunk's may",
         [] { return BuildEvtx({StringArrayBomb(100, 144, 6)}); },
         {{Code::EvtxRecordsDoNotParse, {2, 5, RecordOffset(StringArrayBomb(100, 144, 6), 5)}},
          {Code::EvtxChunkEventsTooLarge, {4 << 20}}}},
        {"a chunk of records that would take more steps than a chunk's may",
         [] { return BuildEvtx({ManySteps(140, 4000)}); },
         {{Code::EvtxRecordsDoNotParse, {9, 132, RecordOffset(ManySteps(140, 4000), 132)}},
          {Code::EvtxChunkTooManySteps, {1 << 20}}}},
        {"a file of events that would hold more than a file's may",
         [] { return BuildEvtx(StringArrayBombs(24, 100, 144, 3)); },
         {{Code::EvtxFileKeepsTooMuch, {64 << 20, 72 - 63, 64}}}},
        {"a zeroed chunk after one that ends at the last record number there is",
         [] {
             // One past the last number here wraps to 0, and the chunk after the zeroed one holds
             // records 1 to 3. No range between the two can be given, so the loss is told as
             // everything after UINT64_MAX.
             std::vector<Bytes> chunks =
                 EvtxChunksOf({{"EventLog", 6005, UINT64_MAX - 1, 1700000000},
                               {"EventLog", 6006, UINT64_MAX, 1700000060}});
             chunks.push_back(Bytes(kChunk, 0));
             chunks.push_back(ThreeChunks()[0]);
             return BuildEvtx(chunks);
         },
         {{Code::EvtxNotAChunk, {1, ChunkAt(1)}}, {Code::EvtxRecordsAfterLost, {UINT64_MAX}}}},
        {"a record that counts with no time from 1970 on",
         [] {
             // The time is 100 seconds before 1970. The record itself is sound, so it is counted
             // as left out and not as damaged.
             return BuildEvtx(EvtxChunksOf({{"EventLog", 6005, 1, -100}}));
         },
         {{Code::EvtxRecordsLeftOut, {1}}}},
        {"more faults than are told",
         [] { return Damaged([](auto& c) { c.insert(c.begin() + 2, 10, c[1]); }); },
         [] {
             Told told;
             // Ten copies of chunk 1 stand at places 2 to 11. The first eight are told one by one,
             // and the other two become the count in the closing problem.
             for (uint64_t i = 2; i < 10; ++i) {
                 told.push_back({Code::EvtxChunkRepeats, {i, ChunkAt(i), 4, 6, 1}});
             }
             told.push_back({Code::EvtxMoreFaults, {2}});
             return told;
         }()},
    };
    // Shared by all the cases, so that two kinds of damage told in the same sentences are caught.
    std::map<std::string, std::string> chineseOf;  // a case's Chinese sentences to its name
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("damaged.evtx");
        WriteBytes(file.path(), c.file());
        EvtxFileSource source(file.path());
        // Damage inside a file must not keep it from opening. Files that are refused outright are
        // in the next test.
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        LogEvent event;
        // Reads to the end before the problems are looked at, since damage further on may not be
        // met until the reading gets there.
        while (source.ReadOlder(event) == ReadStatus::Record) {
        }
        Told told;
        for (const ReadProblem& problem : source.Problems()) {
            // Only codes and numbers go into the comparison. The path differs from the table's
            // point of view, so it is checked by itself below.
            told.push_back({problem.code, problem.numbers});
            EXPECT_EQ(problem.file, file.path());
        }
        EXPECT_EQ(told, c.told) << EnglishText(source.Problems());
        EXPECT_EQ(EnglishText(source.Problems()),
                  ProblemsText(source.Problems(), ProblemLanguage::English));
        const std::string chinese = ProblemsText(source.Problems(), ProblemLanguage::Chinese);
        EXPECT_EQ(StrayLetters(chinese), "");
        // try_emplace leaves an entry that is already there as it is, so on a clash same still
        // names the earlier case.
        const auto [same, added] = chineseOf.try_emplace(chinese, c.what);
        EXPECT_TRUE(added) << "told in the same Chinese words as: " << same->second;
    }
}

TEST(EvtxDamageProblems, RefusalsAreToldByTheirCodes) {
    // As long as the whole header block, so it passes the check on length and is refused for its
    // signature. The other case has the signature but 8 bytes of the 4096.
    Bytes noSignature(4096, 0);
    const struct {
        const char* what;
        Bytes bytes;
        ReadProblem problem;
    } cases[] = {
        {"the signature alone",
         Bytes{'E', 'l', 'f', 'F', 'i', 'l', 'e', 0},
         {Code::EvtxHeaderTooShort, {8, 4096}, {}, {}}},
        {"a header block without the signature",
         noSignature,
         {Code::EvtxNoFileSignature, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("refused.evtx");
        WriteBytes(file.path(), c.bytes);
        EvtxFileSource source(file.path());
        EXPECT_FALSE(source.Open());
        // The path is known only once the scratch file exists, so it is added to the table's
        // problem here.
        ReadProblem expected = c.problem;
        expected.file = file.path();
        // Compares the whole list, so a refusal must tell exactly one problem, with nothing added
        // to it.
        EXPECT_EQ(source.Problems(), ReadProblems{expected});
        EXPECT_EQ(StrayLetters(ProblemsText(source.Problems(), ProblemLanguage::Chinese)), "");
    }
}

TEST(EvtxDamageProblems, AChunkFlaggedToKeepNoChecksumsIsNotDamagedByThem) {
    const struct {
        const char* what;
        // Written to byte 120 of chunk 1. The two cases damage the same bytes and differ in this
        // value alone.
        uint8_t flags;
        Told told;
    } cases[] = {
        {"flagged: its checksums are not read", 0x04, {}},
        {"not flagged: the same checksums damage it",
         0x00,
         {{Code::EvtxChunkDamaged, {1, ChunkAt(1)}},
          {Code::EvtxChunkHeaderChecksum, {}},
          {Code::EvtxRecordsLost, {4, 6}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("unchecked.evtx");
        WriteBytes(file.path(), Damaged([&](auto& chunks) {
                       chunks[1][120] = c.flags;
                       chunks[1][124] ^= 0x5A;  // the header's checksum
                       // Both checksums are wrong, but without the flag only the header's is told.
                       chunks[1][52] ^= 0x5A;   // the records' checksum
                   }));
        EvtxFileSource source(file.path());
        ASSERT_TRUE(source.Open());
        LogEvent event;
        std::vector<uint64_t> ids;
        while (source.ReadOlder(event) == ReadStatus::Record) {
            ids.push_back(event.recordNumber.value_or(0));
        }
        Told told;
        for (const ReadProblem& problem : source.Problems()) {
            told.push_back({problem.code, problem.numbers});
        }
        EXPECT_EQ(told, c.told) << EnglishText(source.Problems());
        // Three chunks of three records make 9. When chunk 1 is given up, its records 4 to 6 go
        // and 6 remain.
        EXPECT_EQ(ids.size(), c.told.empty() ? 9u : 6u);
    }
}

}  // namespace
