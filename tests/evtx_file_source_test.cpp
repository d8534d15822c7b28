// The paths the .evtx reader takes to read no more than it must: chunks given newest first
// whatever their order, the channel found without reading whole the records that do not count,
// and those records left at their code.
#include "history/logs/evtx/evtx_file_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/evtx_crafted_logs.h"
#include "support/evtx_writer.h"
#include "support/le_bytes.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What one whole read of a file yields, so that a test can check the record numbers, the channel
// and the problems from a single pass.
struct Reading {
    std::vector<uint64_t> ids;  ///< as given, newest first
    std::string channel;
    ReadProblems problems;
};

Reading Read(const Bytes& file) {
    // Declared before the source, so it is destroyed after it: the scratch file outlasts the
    // reader that works on it.
    const ScratchFile scratch("evtx-source.evtx");
    WriteBytes(scratch.path(), file);
    EvtxFileSource source(scratch.path());
    Reading r;
    // EXPECT rather than ASSERT, because the function returns a value: gtest's fatal checks
    // compile only in functions that return void. After a failed Open the loop still runs and the
    // test goes on to its own checks.
    EXPECT_TRUE(source.Open());
    LogEvent event;
    while (source.ReadOlder(event) == ReadStatus::Record) {
        // A record without a number goes in as 0. No expected list in these tests holds a 0, so
        // such a record shows up as a mismatch instead of being passed over.
        r.ids.push_back(event.recordNumber.value_or(0));
    }
    // Channel and problems are asked for only once ReadOlder has stopped giving records, so they
    // speak for the whole read and not for the part before the first record.
    r.channel = source.Channel();
    r.problems = source.Problems();
    return r;
}

// Makes one event for each number from first to last, both included, a minute apart: number 1 is
// at 1700000060, number 40 at 1700002400. Code 7036 gets its own provider and two values; any
// other code becomes an EventLog event without data. The loop needs last below UINT64_MAX, since
// ++id would otherwise wrap to 0 and never pass it.
std::vector<EvtxTestEvent> Events(uint64_t first, uint64_t last, uint16_t code) {
    std::vector<EvtxTestEvent> events;
    for (uint64_t id = first; id <= last; ++id) {
        events.push_back(
            {code == 7036 ? "Service Control Manager" : "EventLog", code, id,
             1700000000 + static_cast<int64_t>(id) * 60, "",
             code == 7036
                 ? std::vector<std::pair<std::string, std::string>>{{"param1", "Windows Update"},
                                                                    {"param2", "running"}}
                 : std::vector<std::pair<std::string, std::string>>{}});
    }
    return events;
}

TEST(EvtxFileSource, GivesTheRecordsNewestFirstWhateverTheOrderOfTheChunks) {
    const std::vector<Bytes> chunks = ThreeChunks();  // records 1-3, 4-6 and 7-9
    const struct {
        const char* what;
        std::vector<int> order;
    } cases[] = {
        {"in order", {0, 1, 2}},
        {"wrapped after the first", {1, 2, 0}},
        {"wrapped after the second", {2, 0, 1}},
        {"backwards", {2, 1, 0}},
    };
    // The same three chunks are laid down in each order and must read alike. For {1, 2, 0} the
    // file holds 4-6, 7-9, 1-3, so a reader that merely walked the file backwards would begin with
    // 3.
    for (const auto& c : cases) {
        std::vector<Bytes> placed;
        for (int i : c.order) placed.push_back(chunks[i]);
        const Reading r = Read(BuildEvtx(placed));
        EXPECT_EQ(r.ids, (std::vector<uint64_t>{9, 8, 7, 6, 5, 4, 3, 2, 1})) << c.what;
        // Chunks out of order are no damage: a log that wrapped must not be told as faulty.
        EXPECT_TRUE(r.problems.empty()) << c.what << ": " << EnglishText(r.problems);
    }
}

// The 7036 records serve here because ReadOlder never gives them, yet the first of them to name a
// channel must still supply it. The third case puts a chunk of 20 nameless records ahead of one
// that names Application, so a search that gave up after one chunk would return an empty channel.
TEST(EvtxFileSource, TellsTheChannelOfTheFirstRecordThatNamesOneThoughItDoesNotCount) {
    const struct {
        const char* what;
        std::vector<Bytes> chunks;
        std::string channel;
    } cases[] = {
        {"a log that names none", EvtxChunksOf(Events(1, 40, 7036)), ""},
        {"named by the first record, which does not count",
         EvtxChunksOf(Events(1, 40, 7036), "Security"), "Security"},
        {"named first after a chunk of records that name none",
         {EvtxChunksOf(Events(1, 20, 7036)).at(0),
          EvtxChunksOf(Events(21, 40, 7036), "Application").at(0)},
         "Application"},
    };
    for (const auto& c : cases) {
        const Reading r = Read(BuildEvtx(c.chunks));
        EXPECT_EQ(r.channel, c.channel) << c.what;
        // Up to 40 records are in the file and none may come out, which proves the channel was not
        // learnt from a record that was given.
        EXPECT_TRUE(r.ids.empty()) << c.what;
        EXPECT_TRUE(r.problems.empty()) << c.what << ": " << EnglishText(r.problems);
    }
}

/// A record of an EventLog event of code (its EventID a value, or the template's text) whose
/// EventData takes a value the record does not have; of channel, none when empty.
void AddEventOfBadData(EvtxChunkWriter& chunk, uint64_t id, uint16_t code, bool codeIsValue,
                       const std::string& channel) {
    const int64_t time = 1700000000 + static_cast<int64_t>(id) * 60;
    chunk.AddRecord(id, time, [&](EvtxBinaryXmlWriter& xml) {
        xml.FragmentHeader();
        xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
            t.Open("Event");
            t.CloseStart();
            t.Open("System");
            t.CloseStart();
            t.Open("Provider", true);
            t.Attribute("Name");
            t.Text("EventLog");
            t.CloseEmpty();
            t.Open("EventID");
            t.CloseStart();
            // The two ways a code can be stored: as a reference to value 0 of the record, or as
            // fixed text in the template. The reader has to recognise the code in both before it
            // can decide whether to go on.
            if (codeIsValue) {
                t.Substitution(0, 0x06);
            } else {
                t.Text(std::to_string(code));
            }
            t.End();
            t.Open("TimeCreated", true);
            t.Attribute("SystemTime");
            t.Substitution(1, 0x11);
            t.CloseEmpty();
            t.Open("EventRecordID");
            t.CloseStart();
            t.Substitution(2, 0x0A);
            t.End();
            // Leaves the element out altogether for an empty channel, so the record names none
            // rather than naming an empty one.
            if (!channel.empty()) {
                t.Open("Channel");
                t.CloseStart();
                t.Text(channel);
                t.End();
            }
            t.End();
            t.Open("EventData");
            t.CloseStart();
            t.Open("Data");
            t.CloseStart();
            // The deliberate damage: it asks for value 9, while the record carries only values 0
            // to 2. It stands after System, so a reader that stops at the code never meets it.
            t.Substitution(9, 0x01);
            t.End();
            t.End();
            t.End();
        });
        // The order fixes the indexes used above: 0 is the code, 1 the time, 2 the record number,
        // each with the type its substitution names. Value 0 is written even when the code is
        // template text; nothing refers to it then, and the other two keep their places.
        xml.Values({{0x06, LeBytes(code, 2)},
                    {0x11, LeBytes(EvtxFileTime(time), 8)},
                    {0x0A, LeBytes(id, 8)}});
    });
}

// The damaged EventData works as a probe. If the reader goes through the whole record it must tell
// a record that does not parse; if it stops at the code it tells nothing. So a 7036 must leave no
// problem and a 6005 must leave one, wherever the code is kept.
TEST(EvtxFileSource, ARecordThatDoesNotCountIsLeftAtItsCodeAndOneThatCountsReadWhole) {
    const struct {
        const char* what;
        uint16_t code;
        bool codeIsValue;
        std::string channel;
        bool damaged;  // its record is told as one that does not parse
    } cases[] = {
        {"a 7036, its code a value, in a log of a channel", 7036, true, "System", false},
        {"a 7036, its code a value, in a log of none", 7036, true, "", false},
        {"a 7036, its code the template's text", 7036, false, "System", false},
        {"a 6005, its code a value", 6005, true, "System", true},
        {"a 6005, its code the template's text, in a log of none", 6005, false, "", true},
    };
    for (const auto& c : cases) {
        EvtxChunkWriter chunk(c.channel);
        // Sound 6006 records stand on both sides of the probe, so the test also shows that the
        // reader carries on past record 2 whether it skipped it or failed on it.
        chunk.AddEvent(Events(1, 1, 6006).at(0));
        AddEventOfBadData(chunk, 2, c.code, c.codeIsValue, c.channel);
        chunk.AddEvent(Events(3, 3, 6006).at(0));
        const Reading r = Read(BuildEvtx({chunk.Finish()}));
        // The empty check comes first because front() on an empty list is undefined.
        const bool told =
            !r.problems.empty() && r.problems.front().code == ProblemCode::EvtxRecordDoesNotParse;
        EXPECT_EQ(told, c.damaged) << c.what << ": " << EnglishText(r.problems);
        // The same list in every case: record 2 is missing either because it does not count or
        // because it does not parse. Only the problem checked above tells the two apart.
        EXPECT_EQ(r.ids, (std::vector<uint64_t>{3, 1})) << c.what;
        EXPECT_EQ(r.channel, c.channel) << c.what;
    }
}

}  // namespace
