// Hostile .evtx files: a real log from the fixtures cut short or damaged. Each must give the
// records of its sound chunks and say what is wrong, or be refused with a reason; never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/log_file.h"
#include "support/evtx_crafted_logs.h"
#include "support/evtx_writer.h"
#include "support/le_bytes.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The offsets in the expected messages follow from these two: chunk i begins at 4096 + i * 65536,
// so chunk 3 is at 200704, or 0x31000.
constexpr std::size_t kHeader = 4096, kChunk = 65536;
// The deepest values of binary XML that NestedValues may nest, each a call of its own.
constexpr int kValuesDeepest = 62;
// The newest record kept of StringArrayBombs(24, 100, 144, 3) before the file holds all it may.
constexpr uint64_t kFileKeptLast = 63;

// A Windows 7 log that reads without fault: its header counts 6 chunks, the file holds 17
// (the others were never used).
std::string SoundLog() {
    // An empty string means there is no folder of real logs; the tests that need one check for it
    // and skip.
    const std::string dir = RealLogsDir();
    return dir.empty() ? std::string() : dir + "/menna-zeus-win7-System.evtx";
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What a read leaves behind, whether or not the file could be opened. The defaults describe a
// refusal: not opened, no records, Failed, so an early return from Read needs to fill in only the
// reason.
struct Reading {
    bool opened = false;
    std::vector<uint64_t> ids;  ///< newest first
    ReadStatus last = ReadStatus::Failed;
    std::string problem;
    std::string computer;  ///< the one the newest record given names
};

// Goes through OpenLogFile, the way in that also picks the reader. A file can be turned away
// twice, by OpenLogFile with its own error or by Open with the source's problems; both end as
// opened == false with a reason.
Reading Read(const std::string& path) {
    Reading r;
    ReadProblem error;
    const auto source = OpenLogFile(path, error);
    if (!source) {
        r.problem = EnglishText(error);
        return r;
    }
    r.opened = source->Open();
    if (!r.opened) {
        r.problem = EnglishText(source->Problems());
        return r;
    }
    // The reference form of dynamic_cast throws std::bad_cast if the file was taken for another
    // kind of log, so a wrong choice of reader fails the test at once. The cast is needed for
    // AccountOfSid below.
    auto& evtx = dynamic_cast<EvtxFileSource&>(*source);
    LogEvent record;
    // The status that ends the loop is kept, because it is the verdict: End for a log read without
    // fault, Failed for one with damage, even when records were given.
    while ((r.last = evtx.ReadOlder(record)) == ReadStatus::Record) {
        // Must come before the push_back: the list is empty only at the first record, which is the
        // newest.
        if (r.ids.empty()) r.computer = record.computer;
        r.ids.push_back(record.recordNumber.value_or(0));
        // Every SID the rules might name reads without fault.
        if (record.values.logonUserSid) evtx.AccountOfSid(*record.values.logonUserSid);
        evtx.AccountOfSid(record.userSid);
    }
    // Taken after the loop, since damage in later chunks is found only as the reading reaches
    // them.
    r.problem = EnglishText(evtx.Problems());
    return r;
}

// Reads four bytes, lowest first: 02 00 00 40 gives 0x40000002. The shifts work on int, and the
// cast turns the result back into the same 32 bits unsigned. There is no bounds check, so at + 3
// must lie inside b.
uint32_t Le32(const Bytes& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

/// Where the first record's template instance keeps its count of values: after the record's 24-byte
/// header and the fragment header, the 10-byte template instance, then the definition when it
/// follows the instance.
std::size_t FirstTemplateValues(const Bytes& b) {
    // 512 skips the chunk's header to its first record. With the record's 24 bytes and the
    // fragment header's 4, the instance is at 540 in the chunk, 4636 in the file.
    const std::size_t chunk = kHeader, instance = chunk + 512 + 24 + 4;
    // Guards the arithmetic: if no template instance begins here, the offsets worked out below
    // point at something else.
    EXPECT_EQ(b[instance], 0x0C);
    // Counted from the chunk's start, as the definition's offset in the file is: 540 + 10 = 550.
    const std::size_t after = instance - chunk + 10;
    const uint32_t definition = Le32(b, instance + 6);
    // A definition at 550 lies between the instance and its values, so its 24-byte header and the
    // size held at its byte 20 are stepped over. With a size of 1000 the values begin at 550 + 24
    // + 1000 = 1574 in the chunk. A definition elsewhere leaves them at 550.
    return chunk + (definition == after ? after + 24 + Le32(b, chunk + definition + 20) : after);
}

/// Records 1 to 3, plain, elements nested depth deep inside the second's EventData.
Bytes SecondNested(int depth) {
    // Records 1 and 3 are there to show that a fault in record 2 costs that record alone: the
    // cases nested too deep expect {3, 1}.
    EvtxChunkWriter chunk;
    for (uint64_t id = 1; id <= 3; ++id) {
        chunk.AddRecord(id, 1700000000, [id, depth](EvtxBinaryXmlWriter& xml) {
            PlainEvent(xml, id, id == 2 ? depth : 0);
        });
    }
    return BuildEvtx({chunk.Finish()});
}

/// Record numbers newest first, from newest down to oldest.
std::vector<uint64_t> Downwards(uint64_t newest, uint64_t oldest) {
    std::vector<uint64_t> ids;
    // The test for 0 matters when oldest is 0: an unsigned id is never below it, and --id would
    // wrap to the largest number. Downwards(3, 0) therefore gives 3, 2, 1. A newest below oldest
    // gives an empty list.
    for (uint64_t id = newest; id >= oldest && id != 0; --id) ids.push_back(id);
    return ids;
}

Bytes Cut(Bytes bytes, std::size_t size) {
    // The min keeps this a cut: resize to more than the present size would pad the file with zeros
    // instead.
    bytes.resize(std::min(bytes.size(), size));
    return bytes;
}

TEST(EvtxHostileFiles, ReadsWhatIsSoundAndSaysWhatIsNot) {
    if (SoundLog().empty()) GTEST_SKIP() << "no folder of real logs";
    const Bytes sound = ReadFile(SoundLog());
    // The damage below writes at fixed offsets, up to chunk 5; a fixture of another size would
    // make them miss their mark or leave the buffer.
    ASSERT_EQ(sound.size(), kHeader + 17 * kChunk);
    // The undamaged log is read first as the yardstick. Were it to fail by itself, the Failed
    // expected of each damaged copy would prove nothing.
    const Reading whole = Read(SoundLog());
    ASSERT_EQ(whole.last, ReadStatus::End) << whole.problem;
    ASSERT_EQ(whole.ids.size(), 10u);  // with its five changes of the clock
    const std::set<uint64_t> soundIds(whole.ids.begin(), whole.ids.end());

    const auto chunkAt = [](std::size_t i) { return kHeader + i * kChunk; };
    // Each case changes a copy of the sound log and names the reason it must bring. Checksums are
    // left as they were, so a changed byte shows as a checksum that fails. The cut to chunkAt(6) -
    // 1 takes one byte off chunk 5, the sixth, which leaves 5 whole ones of the 6 counted. For a
    // chunk whose signature is gone, the numbers lost can be told from its neighbours.
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* problem;  ///< a part of the reason given
    } cases[] = {
        {"cut inside the last chunk counted", [&](Bytes& b) { b.resize(chunkAt(6) - 1); },
         "the file is cut short: its header counts 6 chunks, it holds 5 whole ones"},
        {"cut after the first chunk", [&](Bytes& b) { b.resize(chunkAt(1)); },
         "the file is cut short: its header counts 6 chunks, it holds 1 whole ones"},
        {"cut inside the first chunk's header", [&](Bytes& b) { b.resize(chunkAt(0) + 100); },
         "it holds 0 whole ones"},
        {"cut right after the file header", [&](Bytes& b) { b.resize(chunkAt(0)); },
         "it holds 0 whole ones"},
        {"the records of a chunk changed", [&](Bytes& b) { b[chunkAt(3) + 0x400] ^= 0x01; },
         "chunk 3 at offset 0x31000 is damaged: its records checksum fails"},
        {"a chunk's header changed", [&](Bytes& b) { b[chunkAt(5) + 20] ^= 0x80; },
         "chunk 5 at offset 0x51000 is damaged: its header checksum fails"},
        {"a chunk's signature gone", [&](Bytes& b) { b[chunkAt(2)] = 'X'; },
         "chunk 2 at offset 0x21000 is not a chunk: records 272 to 377 lost"},
        {"a chunk wiped", [&](Bytes& b) { std::fill_n(b.begin() + chunkAt(4), kChunk, 0); },
         "chunk 4 at offset 0x41000 is not a chunk: records 493 to 646 lost"},
        {"a chunk's records overwritten",
         [&](Bytes& b) { std::fill_n(b.begin() + chunkAt(0) + 512, 8192, 0xFF); },
         "chunk 0 at offset 0x1000 is damaged: its records checksum fails"},
        {"a template's count of values made to pass 32 bits when taken fourfold",
         [](Bytes& b) { b[FirstTemplateValues(b) + 3] ^= 0x40; },
         "chunk 0 at offset 0x1000 is damaged: its records checksum fails: the records before "
         "166 lost"},
        {"the file header's checksum fails", [](Bytes& b) { b[100] ^= 0x01; },
         "the file header's checksum fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each time, so that the damage of one case does not carry over into the
        // next.
        Bytes bytes = sound;
        c.damage(bytes);
        const ScratchFile file("hostile.evtx");
        WriteBytes(file.path(), bytes);
        const Reading r = Read(file.path());
        EXPECT_FALSE(r.problem.empty());
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        // A file that is refused has no records to check; the reason tested above is all it owes.
        if (!r.opened) continue;
        EXPECT_EQ(r.last, ReadStatus::Failed);
        // Learnt from the newest chunk alone, the computer is the whole read's.
        EXPECT_EQ(EvtxFileSource(file.path()).NewestComputer(), r.computer);
        // Only records of the sound log, each once, newest first.
        EXPECT_TRUE(std::is_sorted(r.ids.rbegin(), r.ids.rend()));
        // The sort check lets equal neighbours pass, so a record given twice is caught here: the
        // set would be smaller than the list.
        EXPECT_EQ(std::set<uint64_t>(r.ids.begin(), r.ids.end()).size(), r.ids.size());
        // Damage may take records away but must not make new ones up: each number given has to be
        // among those of the sound read.
        for (uint64_t id : r.ids) EXPECT_EQ(soundIds.count(id), 1u) << id;
    }
}

// Raises the flag from within the progress callback, which pins the cancel to an exact chunk
// without threads or timing. The number of reports then tells how far the reader went on.
TEST(EvtxFileSource, StopsReadingTheFileAtTheNextChunkOnceCancelled) {
    const ScratchFile file("cancelled.evtx");
    const LargeEvtxCounts written = WriteLargeEvtx(file.path(), 20'000, 7);
    // Makes sure that plenty of chunks remain after the fourth, so a stop there cannot be mistaken
    // for the end of the file.
    ASSERT_GT(written.chunks, 8u);
    const struct {
        const char* what;
        uint64_t cancelAtChunk;  // the progress report at which the flag is raised
        // The check below expects one report more than this figure: with the flag raised at 3, the
        // reports for 0, 1, 2 and 3 make 4, and 5 are expected in all.
        uint64_t reports;        // progress reports seen, the last one's total included
    } cases[] = {
        {"cancelled before reading", 0, 1},
        {"cancelled at the fourth chunk", 3, 4},
    };
    for (const auto& c : cases) {
        EvtxFileSource source(file.path());
        std::atomic<bool> cancel{false};
        source.SetCancel(&cancel);
        uint64_t reports = 0;
        // Set before Open, as the flag is, so that anything reported while opening is counted as
        // well.
        source.SetProgress([&](uint64_t done, uint64_t total) {
            ++reports;
            // The second condition keeps a report that has reached the total from raising the
            // flag, since nothing is left to stop by then.
            if (done >= c.cancelAtChunk && done < total) cancel = true;
        });
        ASSERT_TRUE(source.Open()) << c.what;
        LogEvent record;
        // The records themselves do not matter here; the loop only drives the reader until it
        // stops.
        while (source.ReadOlder(record) == ReadStatus::Record) {
        }
        // The chunks after the cancel are never read: their progress is never told.
        EXPECT_EQ(reports, c.reports + 1) << c.what;
        // A cancelled read must say so among its problems, or its shorter list of records would
        // pass for the whole log.
        EXPECT_NE(EnglishText(source.Problems()).find("reading was stopped"), std::string::npos)
            << c.what << ": " << EnglishText(source.Problems());
    }
}

TEST(EvtxHostileFiles, RefusesWhatIsNoEvtxWithAReason) {
    if (SoundLog().empty()) GTEST_SKIP() << "no folder of real logs";
    // Both files fall short of the 4096-byte header, the second by a single byte. Beginning with
    // the right signature is not enough to be read.
    const struct {
        const char* what;
        Bytes bytes;
        const char* problem;
    } cases[] = {
        {"the signature alone", Bytes{'E', 'l', 'f', 'F', 'i', 'l', 'e', 0},
         "not a readable .evtx log: unable to read file header"},
        {"a header cut short", Cut(ReadFile(SoundLog()), 4095),
         "not a readable .evtx log: unable to read file header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("refused.evtx");
        WriteBytes(file.path(), c.bytes);
        const Reading r = Read(file.path());
        EXPECT_FALSE(r.opened);
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    }
    // A header of zeros is a log of no chunks whose header checksum fails.
    Bytes zeros(kHeader, 0);
    // Copies 8 bytes from a 7-letter literal on purpose: the eighth is its closing NUL, which
    // belongs to the signature.
    std::copy_n("ElfFile", 8, zeros.begin());
    const ScratchFile file("zeros.evtx");
    WriteBytes(file.path(), zeros);
    const Reading r = Read(file.path());
    // Opened but Failed: a bad header checksum does not stop the chunks from being looked for, yet
    // the read may not end as if the log were sound.
    EXPECT_TRUE(r.opened && r.ids.empty() && r.last == ReadStatus::Failed);
    // Compared whole, not by a part, so that no second problem can be told beside the checksum.
    EXPECT_EQ(r.problem, "the file header's checksum fails");
    // A file that is not there is refused.
    EvtxFileSource gone("no-such-file.evtx");
    EXPECT_FALSE(gone.Open());
    EXPECT_NE(EnglishText(gone.Problems()).find("cannot open"), std::string::npos)
        << EnglishText(gone.Problems());
    LogEvent record;
    // Reading after a failed Open must give Failed. End would say that the log was read through
    // and held nothing.
    EXPECT_EQ(gone.ReadOlder(record), ReadStatus::Failed);
}

TEST(EvtxHostileFiles, MadeUpLogsReadWithinTheirBoundsAndTellTheirDamage) {
    const std::vector<uint64_t> all = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Every file is built in memory, so this test needs no real logs. Besides damage, the cases
    // press on the reader's limits: depth, bytes and steps. A thousand uses of a value at each
    // level pass a million at the second level, against 131072 steps allowed a record; 1,800 uses
    // of 16,384 NULs come to 29,491,200, against 1048576 bytes allowed an event.
    const struct {
        const char* what;
        // A function, not the bytes, so that each file is built only when its case runs, and a
        // check that fails inside the builder is traced to that case.
        std::function<Bytes()> file;
        std::vector<uint64_t> ids;
        const char* problem;  ///< a part of the reason given; empty when the log is sound
    } cases[] = {
        {"a sound log", [] { return BuildEvtx(ThreeChunks()); }, all, ""},
        {"a stale header: one chunk counted, dirty, the next record 2, two blank chunks after",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             chunks.insert(chunks.end(), 2, Bytes(kChunk, 0));
             Bytes b = BuildEvtx(chunks, 1);
             // These two bytes make the header stale, and the seal must come after them: otherwise
             // its checksum would fail and the log would be told as damaged. All nine records are
             // still expected, so the reader may not rely on the header's count of one chunk.
             b[24] = 2;
             b[120] = 1;
             SealEvtxHeader(b);
             return b;
         },
         all, ""},
        {"a chunk begun with no records after the chunks in use",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             chunks.push_back(EvtxChunkWriter().Finish());
             return BuildEvtx(chunks);
         },
         all, ""},
        {"a record that ends exactly at its chunk's end",
         [] {
             EvtxChunkWriter chunk;
             chunk.AddRecord(1, 1700000000, [](EvtxBinaryXmlWriter& xml) { PlainEvent(xml, 1); });
             const std::size_t room = chunk.Room();
             chunk.AddRecord(2, 1700000060, [&](EvtxBinaryXmlWriter& xml) {
                 // A plain event, then zeros up to 5 bytes before the chunk's end. Room() being 0
                 // afterwards shows that closing the record fills exactly those 5, so the record
                 // touches the end without passing it.
                 PlainEvent(xml, 2);
                 while (xml.Here() < kChunk - 5) xml.Byte(0);
             });
             EXPECT_EQ(chunk.Room(), 0u) << room;
             return BuildEvtx({chunk.Finish()});
         },
         {2, 1},
         ""},
        {"a zeroed chunk among those in use",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             std::fill(chunks[1].begin(), chunks[1].end(), 0);
             return BuildEvtx(chunks);
         },
         {9, 8, 7, 3, 2, 1},
         "chunk 1 at offset 0x11000 is not a chunk: records 4 to 6 lost"},
        {"a zeroed last chunk the header counts",
         [] {
             // With no sound chunk after it, nothing tells where the lost numbers stopped. The
             // message can therefore say only that those after 6 are lost, where the case before
             // could name 4 to 6.
             std::vector<Bytes> chunks = ThreeChunks();
             std::fill(chunks[2].begin(), chunks[2].end(), 0);
             return BuildEvtx(chunks);
         },
         {6, 5, 4, 3, 2, 1},
         "chunk 2 at offset 0x21000 is not a chunk: the records after 6 lost"},
        {"a chunk repeated",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             // Puts a copy of chunk 1 before chunk 2, giving 1-3, 4-6, 4-6, 7-9. Inserting an
             // element of the vector into itself is allowed by the standard. Each record must come
             // out once, with the repeat told.
             chunks.insert(chunks.begin() + 2, chunks[1]);
             return BuildEvtx(chunks);
         },
         all, "chunk 2 at offset 0x21000 repeats records 4 to 6 of chunk 1"},
        {"a record's size past its chunk, the checksums made to agree",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             // Overwrites the size of the chunk's first record, 4 bytes into it, with 131072,
             // twice a whole chunk. Sealing afterwards makes the checksums agree, so it is the
             // check of the size itself that has to catch this.
             PutLe32(chunks[1], 512 + 4, 0x20000);
             SealEvtxChunk(chunks[1]);
             return BuildEvtx(chunks);
         },
         {9, 8, 7, 3, 2, 1},
         "chunk 1 at offset 0x11000: the record at chunk offset 0x200 gives its size as 131072, "
         "past the chunk's records; records 4 to 6 lost"},
        {"records missing from a chunk's own range",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             // Raises the low byte of both fields that give the chunk's last record number from 9
             // to 11. The chunk then claims 7 to 11 while holding 7 to 9, so 10 and 11 are told as
             // missing though no record was removed.
             chunks[2][32] = 11;
             chunks[2][16] = 11;
             SealEvtxChunk(chunks[2]);
             return BuildEvtx(chunks);
         },
         all, "records 10 to 11 are missing from chunk 2 at offset 0x21000"},
        {"a count of values whose fourfold passes 32 bits, the checksums made to agree",
         [] {
             std::vector<Bytes> chunks = ThreeChunks();
             // The first record's template is defined in place: its values follow it.
             const std::size_t definition = 512 + 24 + 4 + 10;
             // The same walk as in FirstTemplateValues, but from the start of a bare chunk,
             // without the file header: 512 + 24 + 4 + 10 = 550 is where the definition begins.
             const std::size_t values = definition + 24 + Le32(chunks[1], definition + 20);
             // Four times 0x40000002 is 0x100000008, which is 8 once cut to 32 bits. A bounds
             // check done in 32 bits would let the count through; the reader must refuse it and
             // lose only record 4.
             PutLe32(chunks[1], values, 0x40000002);
             SealEvtxChunk(chunks[1]);
             return BuildEvtx(chunks);
         },
         {9, 8, 7, 6, 5, 3, 2, 1},
         "does not parse: a template of 1073741826 values at chunk offset "},
        {"elements nested 1,100 deep",
         [] { return SecondNested(1100); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its elements and values nest more than 64 "
         "deep"},
        {"values of binary XML nested 100 deep",
         [] { return BuildEvtx({NestedValues(1, 100)}); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its elements and values nest more than 64 "
         "deep"},
        {"a template of 1,100 elements reused through nested values",
         [] { return BuildEvtx({NestedValues(1, 32, 1100)}); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its elements and values nest more than 64 "
         "deep"},
        {"a template that uses its value a thousand times, reused five deep",
         [] { return BuildEvtx({NestedValues(1000, 5)}); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its binary XML takes more than 131072 steps"},
        // Event and the elements inside it: as deep as elements may nest, and one deeper.
        {"elements nested 64 deep", [] { return SecondNested(63); }, {3, 2, 1}, ""},
        {"elements nested 65 deep",
         [] { return SecondNested(64); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its elements and values nest more than 64 "
         "deep"},
        {"values of binary XML nested as deep as they may, record 2 no event",
         [] { return BuildEvtx({NestedValues(1, kValuesDeepest)}); },
         {3, 1},
         ""},
        {"values of binary XML nested one deeper than they may",
         [] { return BuildEvtx({NestedValues(1, kValuesDeepest + 1)}); },
         {3, 1},
         "record 2 at offset 0x13A6 does not parse: its elements and values nest more than 64 "
         "deep"},
        {"template definitions overlapping in one record, more bytes than a chunk's may take",
         [] { return BuildEvtx({OverlappingTemplates()}); },
         {1},
         "does not parse: the chunk's templates take more than 524288 bytes"},
        {"a string array of 16,384 NULs under 1,800 Data elements",
         [] { return BuildEvtx({StringArrayBomb(1800, 16384)}); },
         {},
         "record 1 at offset 0x1200 does not parse: its event would hold more than 1048576 bytes"},
        {"a cached template fanned out through values of binary XML",
         [] { return BuildEvtx({FanOutBomb(8000, 4, 8000)}); },
         {},
         "record 2 at offset 0x12A8 does not parse: its event would hold more than 1048576 bytes"},
        {"six chunks of such string arrays",
         [] { return BuildEvtx(StringArrayBombs(6, 1800, 16384)); },
         {},
         "6 records do not parse, the first record 1 at offset 0x1200 does not parse: its event "
         "would hold more than 1048576 bytes"},
        {"a chunk of events that together hold more than a chunk's may",
         [] { return BuildEvtx({StringArrayBomb(100, 144, 6)}); },
         {4, 3, 2, 1},
         "2 records do not parse, the first record 5 at offset 0x1FFE does not parse: its chunk's "
         "records would hold more than 4194304 bytes together"},
        {"a chunk of records that together take more steps than a chunk's may",
         [] { return BuildEvtx({ManySteps(140, 4000)}); },
         {},
         "9 records do not parse, the first record 132 at offset 0xE5B6 does not parse: its "
         "chunk's "
         "records take more than 1048576 steps together"},
        {"chunks of events that together hold more than a file's may",
         [] { return BuildEvtx(StringArrayBombs(24, 100, 144, 3)); }, Downwards(kFileKeptLast, 1),
         "the file's records of boots, shutdowns or users would hold more than 67108864 bytes; "},
        {"a sound chunk numbered up to the last record number there is",
         [] {
             // The number after UINT64_MAX wraps to 0, so anything that works out a next record
             // number or counts up to the last one is tried here. Both records must come out, with
             // no problem told.
             return BuildEvtx(EvtxChunksOf({{"EventLog", 6005, UINT64_MAX - 1, 1700000000},
                                            {"EventLog", 6006, UINT64_MAX, 1700000060}}));
         },
         {UINT64_MAX, UINT64_MAX - 1},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFile file("made-up.evtx");
        WriteBytes(file.path(), c.file());
        const Reading r = Read(file.path());
        // None of these files may be refused: their headers are sound, so the damage has to be
        // told by the reading.
        ASSERT_TRUE(r.opened) << r.problem;
        EXPECT_EQ(r.ids, c.ids);
        if (*c.problem == '\0') {
            EXPECT_EQ(r.last, ReadStatus::End);
            EXPECT_EQ(r.problem, "");
        } else {
            // Failed is expected even where every record was given, as with the repeated chunk:
            // the status speaks of the log's soundness, not of how much was read.
            EXPECT_EQ(r.last, ReadStatus::Failed);
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        }
    }
}

}  // namespace
