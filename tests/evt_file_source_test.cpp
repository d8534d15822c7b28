/*
 * Checks the reader of saved .evt logs, a ring of records behind a fixed header, against images
 * that are built in memory and then often damaged. A test lays out an image with BuildEvt, may
 * patch a field in it by raw offset, and passes it to ReadImage or ReadBytes. These write it to a
 * scratch file for ReadAll, which opens it, reads until something other than a record comes back
 * and returns a Reading. ExpectWhole compares a complete reading with the entries the image was
 * built from, while the damage tests compare status, delivered numbers and problem text. Two tests
 * hand the source to ScanEventLog instead and look at the paired sessions.
 */
#include "history/logs/evt/evt_file_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "shared/hex_text.h"
#include "support/evt_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/scripted_event_log_api.h"

namespace {

constexpr uint32_t kT0 = 1300000000;  // 2011-03-13 07:06:40 UTC
// The header takes the first 0x30 = 48 bytes. The ring runs from here to the maximum size, so a
// record that reaches the end goes on at this offset and not at 0.
constexpr uint32_t kRingStart = 0x30;

// Far more calls than any fixture has records: reaching it means the reader spins.
constexpr std::size_t kCallLimit = 100000;

// What one pass over a log gave. The four vectors grow together, so index i means the same record
// in each of them; the default Failed keeps an unfilled Reading from passing as a complete one.
struct Reading {
    bool opened = false;
    std::vector<uint32_t> numbers;  // newest first
    std::vector<uint32_t> eventIds;
    std::vector<uint32_t> times;
    std::vector<std::string> users;
    ReadStatus last = ReadStatus::Failed;
    std::string problem;    ///< in English
    ReadProblems problems;  ///< as the reader gave it
    // Counts the call that ended the loop too, so a log of n records that is read whole gives n +
    // 1. A log that could not be opened leaves it at 0.
    std::size_t calls = 0;
};

// Opens the log and drains it into a Reading. Every fixture that passes through here also has its
// problem text checked in both languages, and both ways out ask ReadOlder once more than needed to
// see that a finished or refused source keeps its answer.
Reading ReadAll(const std::string& path) {
    EvtFileSource source(path);
    Reading r;
    r.opened = source.Open();
    LogEvent record;
    if (!r.opened) {
        r.problems = source.Problems();
        r.problem = EnglishText(r.problems);
        EXPECT_TRUE(ReadsAsChinese(r.problems)) << path;
        // A source that failed to open must still answer a read. The tests of refused files expect
        // Failed here, not End, since End would pass for an empty log.
        r.last = source.ReadOlder(record);
        return r;
    }
    // Bounded so that a reader that goes round the ring fails a test instead of hanging it. At the
    // limit the last status is still Record, which no test here accepts as an ending.
    while (r.calls < kCallLimit) {
        ++r.calls;
        r.last = source.ReadOlder(record);
        if (r.last != ReadStatus::Record) break;
        // A record without a number shows up as 0, which matches none of the numbers the tests
        // expect.
        r.numbers.push_back(static_cast<uint32_t>(record.recordNumber.value_or(0)));
        r.eventIds.push_back(record.eventId);
        r.times.push_back(record.time);
        r.users.push_back(record.user);
    }
    r.problems = source.Problems();
    r.problem = EnglishText(r.problems);
    // Runs after a complete reading as well, where there is no problem to report, so the check has
    // to accept an empty set of problems.
    EXPECT_TRUE(ReadsAsChinese(r.problems)) << path;
    // The outcome stands: asking again changes nothing.
    EXPECT_EQ(source.ReadOlder(record), r.last);
    return r;
}

Reading ReadBytes(const std::vector<uint8_t>& bytes) {
    // Gives each image its own file name within the process, since one test may read dozens of
    // them in a loop.
    static int serial = 0;
    ScratchFile file("evt-" + std::to_string(++serial) + ".evt");
    WriteBytes(file.path(), bytes);
    // The file object outlives the reader: ReadAll has destroyed its source and copied all results
    // into the Reading by the time this scope ends.
    return ReadAll(file.path());
}

Reading ReadImage(const EvtImage& image) { return ReadBytes(image.bytes); }

// S-1-5-18, the local system account, which the reader is expected to report as SYSTEM rather than
// in SID form.
const std::vector<uint8_t> kSystem = SidBytes(5, {18});
// The longest SID: fifteen sub-authorities, 68 bytes.
const std::vector<uint8_t> kLongest =
    SidBytes(5, {21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
const std::vector<uint8_t> kDomainUser =
    SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1107});
// The text form of kDomainUser above; the two have to be changed together. The reader gives the
// SID itself here because nothing else in such a log names the account.
constexpr char kDomainUserName[] = "S-1-5-21-2036804247-3058324640-2116585241-1107";

// Records of varied length, with and without a SID, one time step apart.
std::vector<EventRecordEntry> Mixed(std::size_t n) {
    // Kinds repeat by index: 0 has the system SID, 1 the domain user, 2 no SID, 3 system, 4 none,
    // 5 domain user. The extra bytes run 0, 37, 74, 21, 58, 5, so neighbours differ in length and
    // a wrong step back cannot land on a record boundary by luck.
    std::vector<EventRecordEntry> entries;
    for (std::size_t i = 0; i < n; ++i) {
        EventRecordEntry s{evt_id::kServiceState,
                           kT0 + 60 * static_cast<uint32_t>(i),
                           {},
                           static_cast<uint32_t>(i * 37 % 90)};
        if (i % 3 == 0) s = {evt_id::kServiceControl, s.time, kSystem, s.extraBytes};
        // Comes second and so wins where both conditions hold: entry 9 is divisible by 3 and also
        // leaves 1 when divided by 4, and it gets the domain user.
        if (i % 4 == 1) s = {evt_id::kServiceControl, s.time, kDomainUser, s.extraBytes};
        entries.push_back(s);
    }
    return entries;
}

// What reading entries numbered from first must give, newest first.
void ExpectWhole(const Reading& r, const std::vector<EventRecordEntry>& entries, uint32_t first = 1,
                 const std::string& context = "") {
    SCOPED_TRACE(context);
    // A failed ASSERT leaves only this function, so a caller that loops over cases goes on with
    // its next one.
    ASSERT_TRUE(r.opened) << r.problem;
    EXPECT_EQ(r.last, ReadStatus::End) << r.problem;
    EXPECT_EQ(r.problem, "");
    // Must stop here on a mismatch: the loop below indexes the reading's vectors by the number of
    // entries and would run past their end.
    ASSERT_EQ(r.numbers.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries are listed oldest first while the reading is newest first, so index i looks from
        // the back. With three entries numbered from 40, i = 0 compares entries[2] with number 42.
        const auto& s = entries[entries.size() - 1 - i];
        EXPECT_EQ(r.numbers[i], first + entries.size() - 1 - i);
        EXPECT_EQ(r.eventIds[i], s.eventId);
        EXPECT_EQ(r.times[i], s.time);
        // Knows two SIDs and expects N/A for everything else. Entries with another SID, such as
        // kLongest, need their users compared by the test itself, or this has to be extended.
        const std::string user = s.sid == kSystem       ? "SYSTEM"
                                 : s.sid == kDomainUser ? kDomainUserName
                                                        : "N/A";
        EXPECT_EQ(r.users[i], user) << "record " << r.numbers[i];
    }
}

// Sums the encoded sizes of the records alone. The end-of-file record is left out, which is why
// callers add 0x28 for it when they size a ring. The number 0 will do, as a record's number has a
// fixed width.
uint32_t LengthOf(const std::vector<EventRecordEntry>& entries) {
    uint32_t total = 0;
    for (const auto& s : entries) total += static_cast<uint32_t>(EncodeEventRecord(s, 0).size());
    return total;
}

TEST(EvtFileSource, RecognisesOnlyAnEvtHeader) {
    const auto image = BuildEvt(Mixed(2));
    const std::vector<uint8_t> head(image.bytes.begin(), image.bytes.begin() + 64);
    auto with = [&head](std::size_t at, uint8_t value) {
        auto h = head;
        h[at] = value;
        return h;
    };
    const std::vector<uint8_t> evtx = {'E', 'l', 'f', 'F', 'i', 'l', 'e', 0};
    // The newer .evtx format starts with its own signature at offset 0 and belongs to another
    // reader. For .evt, eight bytes are enough to decide, the header size at 0 and the signature
    // at 4; seven cut the signature short and must be turned down.
    const struct {
        std::vector<uint8_t> head;
        bool recognised;
    } cases[] = {
        {head, true},
        {std::vector<uint8_t>(head.begin(), head.begin() + 8), true},
        {std::vector<uint8_t>(head.begin(), head.begin() + 7), false},
        {{}, false},
        {with(0, 0x31), false},  // header size
        {with(4, 'l'), false},   // signature
        {evtx, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvtFileSource::Recognises(c.head), c.recognised) << c.head.size() << " bytes";
    }
}

TEST(EvtFileSource, ReadsNewestFirstWithTheUserOfEachRecord) {
    const std::vector<EventRecordEntry> entries = {
        {evt_id::kBoot, kT0, {}, 0},
        {evt_id::kServiceControl, kT0 + 10, kSystem, 40},
        {evt_id::kServiceControl, kT0 + 20, SidBytes(5, {19}), 0},
        {evt_id::kServiceControl, kT0 + 30, SidBytes(5, {20}), 0},
        {evt_id::kServiceControl, kT0 + 40, kDomainUser, 12},
        {evt_id::kServiceControl, kT0 + 45, kLongest, 0},
        {evt_id::kServiceState, kT0 + 48, {}, 0, false},  // the smallest record, 60 bytes
        {evt_id::kShutdown, kT0 + 50, {}, 0},
    };
    // Guards the fixture: 60 is the smallest length the reader accepts, and the damage test
    // further down has 59 refused. Were the writer to produce a longer record here, that lower
    // bound would go untested.
    ASSERT_EQ(EncodeEventRecord(entries[6], 0).size(), 60u);
    // Numbering from 500 shows that the numbers come out of the records and are not counted up by
    // the reader: eight entries give 507 down to 500.
    const auto r = ReadImage(BuildEvt(entries, {.firstNumber = 500}));
    ASSERT_EQ(r.last, ReadStatus::End) << r.problem;
    EXPECT_EQ(r.numbers, (std::vector<uint32_t>{507, 506, 505, 504, 503, 502, 501, 500}));
    EXPECT_EQ(r.eventIds, (std::vector<uint32_t>{evt_id::kShutdown, evt_id::kServiceState,
                                                 evt_id::kServiceControl, evt_id::kServiceControl,
                                                 evt_id::kServiceControl, evt_id::kServiceControl,
                                                 evt_id::kServiceControl, evt_id::kBoot}));
    EXPECT_EQ(r.times, (std::vector<uint32_t>{kT0 + 50, kT0 + 48, kT0 + 45, kT0 + 40, kT0 + 30,
                                              kT0 + 20, kT0 + 10, kT0}));
    EXPECT_EQ(r.users, (std::vector<std::string>{
                           "N/A", "N/A", "S-1-5-21-1-2-3-4-5-6-7-8-9-10-11-12-13-14",
                           kDomainUserName, "NETWORK SERVICE", "LOCAL SERVICE", "SYSTEM", "N/A"}));
}

TEST(EvtFileSource, StateAcrossOpenAndEnd) {
    ScratchFile file("state.evt");
    WriteBytes(file.path(), BuildEvt(Mixed(3)).bytes);
    EvtFileSource source(file.path());
    LogEvent record;
    EXPECT_EQ(std::string(source.Kind()), "evt");
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);  // not opened
    ASSERT_TRUE(source.Open());
    // Runs the source to its end first, so that the second Open has an exhausted position to reset
    // and not a fresh one.
    while (source.ReadOlder(record) == ReadStatus::Record) {
    }
    // Opening again starts over at the newest record.
    ASSERT_TRUE(source.Open());
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.recordNumber, 3u);
    EXPECT_EQ(EnglishText(source.Problems()), "");
}

// Only the end-of-file record, at the start of the buffer.
TEST(EvtFileSource, AnEmptyLogEnds) {
    const struct {
        const char* name;
        // The smallest maximum size, 0x58 = 88, is the 48-byte header plus the 40-byte end-of-file
        // record, so the ring has no room for a single event.
        uint32_t firstNumber, maxSize;
        bool oldestNumberZero;  // as Windows writes an empty log, in the header and the record
    } cases[] = {
        {"numbered on from 77", 77, 0x400, false},
        {"as Windows writes it: oldest number 0, next 1", 1, 0x10000, true},
        {"no room but for the end-of-file record", 77, 0x58, false},
        {"as Windows writes it, no room but for the end-of-file record", 1, 0x58, true},
    };
    for (const auto& c : cases) {
        auto image = BuildEvt({}, {.firstNumber = c.firstNumber, .maxSize = c.maxSize});
        // The oldest number stands twice, at 28 in the header and at 32 in the end-of-file record,
        // and both are set to 0. Next 1 less oldest 0 would suggest one record, yet the log is
        // empty and must end without a problem.
        if (c.oldestNumberZero) {
            image.Put32(28, 0);
            image.Put32(image.eofOffset + 32, 0);
        }
        ExpectWhole(ReadImage(image), {}, c.firstNumber, c.name);
    }
}

TEST(EvtFileSource, ScanEventLogPairsSessionsFromAFile) {
    auto at = [](int hour) { return kT0 + static_cast<uint32_t>(hour * 3600); };
    const std::vector<EventRecordEntry> entries = {
        {evt_id::kBoot, at(0), {}, 0},
        {evt_id::kServiceControl, at(1), kSystem, 20},
        {evt_id::kServiceControl, at(2), kDomainUser, 20},
        {evt_id::kShutdown, at(3), {}, 0},
        {evt_id::kBoot, at(10), {}, 0},
        {evt_id::kServiceState, at(11), {}, 100},
        {evt_id::kShutdown, at(12), {}, 0},
        {evt_id::kBoot, at(20), {}, 0},
    };
    // The ring has 0x28 + 64 = 104 bytes more than the records need, and the oldest record starts
    // 300 bytes into it. The last 196 bytes of records therefore lie behind the wrap.
    ScratchFile file("scan.evt");
    // Wrapped, so that pairing also runs across the wrap.
    WriteBytes(file.path(), BuildEvt(entries, {.maxSize = 0x30 + LengthOf(entries) + 0x28 + 64,
                                               .oldestOffset = 0x30 + 300})
                                .bytes);
    EvtFileSource source(file.path());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(60), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ASSERT_EQ(history.count(), 3u);
    // Sessions come out newest first, as the records do. The last boot has no shutdown after it,
    // so its session stays open with a shutdown time of 0.
    EXPECT_EQ(history[0].BootTime, EventTime(at(20), 60));
    EXPECT_EQ(history[0].ShutdownTime, 0);
    EXPECT_EQ(history[1].BootTime, EventTime(at(10), 60));
    EXPECT_EQ(history[1].ShutdownTime, EventTime(at(12), 60));
    // The only record between this boot and its shutdown is a service state without a SID, so
    // there is no user to name.
    EXPECT_EQ(history[1].UserName, "");
    EXPECT_EQ(history[2].BootTime, EventTime(at(0), 60));
    EXPECT_EQ(history[2].ShutdownTime, EventTime(at(3), 60));
    // The session holds a record of SYSTEM at hour 1 and one of the domain user at hour 2; the
    // person is expected, not the system account. No record here ties that SID to an account name,
    // so it stays in SID form.
    EXPECT_EQ(history[2].UserName, kDomainUserName);
}

TEST(EvtFileSource, NamesAUserBySidAsTheLogsOwnShutdownRecordsDo) {
    auto at = [](int hour) { return kT0 + static_cast<uint32_t>(hour * 3600); };
    // A 1074 as Server 2003 writes it: the account that asked is its seventh string.
    const auto reason = [&](int hour, std::u16string account) {
        // The SID is that of the service control records in the same log, and this is what lets
        // the account name in the strings be carried over to them.
        EventRecordEntry e{1074, at(hour), kDomainUser, 0};
        e.strings = {u"C:\\WINDOWS\\system32\\winlogon.exe (SRV)",
                     u"SRV",
                     u"No title",
                     u"0x500ff",
                     u"restart",
                     u"",
                     std::move(account)};
        return e;
    };
    // Three sessions of one SID: the oldest has a 1074 with an account name, the middle one a 1074
    // whose name is empty, and the newest has no 1074 at all.
    const std::vector<EventRecordEntry> entries = {
        {evt_id::kBoot, at(0), {}, 0},
        {evt_id::kServiceControl, at(1), kDomainUser, 20},
        reason(2, u"SRV\\Administrator"),
        {evt_id::kShutdown, at(3), {}, 0},
        {evt_id::kBoot, at(10), {}, 0},
        {evt_id::kServiceControl, at(11), kDomainUser, 20},
        reason(12, u""),
        {evt_id::kShutdown, at(13), {}, 0},
        {evt_id::kBoot, at(20), {}, 0},
        {evt_id::kServiceControl, at(21), kDomainUser, 20},
    };
    ScratchFile file("named.evt");
    WriteBytes(file.path(), BuildEvt(entries).bytes);
    EvtFileSource source(file.path());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    // The one record that names the account lies in the oldest session and is read last. The names
    // of the two newer sessions can be settled only after that, and the part before the backslash
    // is dropped.
    ASSERT_EQ(history.count(), 3u);
    // The newest session too, read before any 1074 that names the SID; and a 1074 that names
    // no account is named by the one that does.
    EXPECT_EQ(history[0].UserName, "Administrator");
    EXPECT_EQ(history[1].UserName, "Administrator");
    // The optional has to be checked with ASSERT, as the next line dereferences it.
    ASSERT_TRUE(history[1].Detail.has_value());
    EXPECT_EQ(history[1].Detail->user, "Administrator");
    EXPECT_EQ(history[2].UserName, "Administrator");
    ASSERT_TRUE(history[2].Detail.has_value());
    EXPECT_EQ(history[2].Detail->user, "Administrator");
}

// Moves the oldest record round the ring 4 bytes at a time, so that the wrap splits every
// record, the end-of-file record included, at every place: fixed part, SID, closing length.
TEST(EvtFileSource, FollowsTheWrapWhereverItSplitsARecord) {
    const auto entries = Mixed(7);
    // The ring holds the records, the end-of-file record of 0x28 bytes and 24 free bytes, so at
    // some positions the wrap falls into the free space as well.
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + 24;
    // Stops short of maxSize, which is already outside the ring; the position after the last one
    // tried is kRingStart again.
    for (uint32_t oldest = kRingStart; oldest < maxSize; oldest += 4) {
        const auto image =
            BuildEvt(entries, {.firstNumber = 40, .maxSize = maxSize, .oldestOffset = oldest});
        ExpectWhole(ReadImage(image), entries, 40, "oldest record at " + Hex(oldest));
    }
}

TEST(EvtFileSource, ReadsRecordsLargerThanACacheBlockAcrossTheWrap) {
    auto entries = Mixed(5);
    entries[2].extraBytes = 700 * 1024;
    // A record whose user the rules read: its SID is read from across the wrap too.
    entries[2].eventId = evt_id::kServiceControl;
    entries[2].sid = kDomainUser;
    entries[3].extraBytes = 300 * 1024;
    // Has to follow the changes above, as it measures the enlarged records. The two oldest records
    // are placed to end 512 bytes before the wrap, so the 700 KiB record has 512 bytes in front of
    // it and the rest after the header.
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + 1000;
    // The big record starts near the end of the ring and runs on after the header.
    const auto image = BuildEvt(
        entries,
        {.maxSize = maxSize, .oldestOffset = maxSize - LengthOf({entries[0], entries[1]}) - 512});
    ExpectWhole(ReadImage(image), entries);
}

TEST(EvtFileSource, DirtyHeaderFindsTheNewestRecordsThroughTheEndOfFileRecord) {
    // Twelve records are written, but the header is left as it was before the last few of them, so
    // its end offset lies short of the newest record. The reader has to look for the end-of-file
    // record instead of relying on the header, and still deliver all twelve.
    const auto entries = Mixed(12);
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + 100;
    const uint32_t wrappedOldest = maxSize - 400;
    // A newer record's strings may hold what looks like an end-of-file record.
    enum Decoy { None, Copy, OwnOffsetWrongClosingLength };
    const struct {
        const char* name;
        uint32_t oldest, unflushed;
        std::optional<uint32_t> endOffset;  // overrides the header's end offset
        Decoy decoy;
    } cases[] = {
        {"three unflushed", kRingStart, 3, {}, None},
        {"wrapped, all but one unflushed", wrappedOldest, 11, {}, None},
        {"wrapped, the split one unflushed", wrappedOldest, 6, {}, None},
        {"end offset past the buffer", wrappedOldest, 2, 0xFFFFFFF0u, None},
        {"end offset in the header", kRingStart, 2, 0x10, None},
        {"end offset not aligned", kRingStart, 4, 0x4B, None},
        {"a copy of the end-of-file record on the way", kRingStart, 3, {}, Copy},
        {"one naming its own offset, with a wrong closing length",
         kRingStart,
         3,
         {},
         OwnOffsetWrongClosingLength},
    };
    for (const auto& c : cases) {
        auto image = BuildEvt(
            entries, {.maxSize = maxSize, .oldestOffset = c.oldest, .unflushed = c.unflushed});
        // Offset 20 of the header holds the end offset from which the search starts. The three
        // values are past the buffer, inside the header, and 0x4B = 75, which is no multiple of 4;
        // each must still lead to the real end.
        if (c.endOffset) image.Put32(20, *c.endOffset);
        if (c.decoy != None) {
            // Leaves the newest record itself sound: 44 bytes from its end are 40 for the copy and
            // 4 for the closing length, which stays untouched. Both decoy cases start at
            // kRingStart, so the copy is not split and plain offsets can be used.
            const uint32_t copyAt = image.OffsetIn(11, image.lengths[11] - 44);
            for (uint32_t i = 0; i < 40; i += 4) {
                image.Put32(copyAt + i, image.Get32(image.eofOffset + i));
            }
            if (c.decoy == OwnOffsetWrongClosingLength) {
                // A true end-of-file record names its own offset at 24. A plain copy gives itself
                // away there, because it still names the real one; this decoy names its own place,
                // so only the closing length, 0x2C instead of 0x28, is left to tell them apart.
                image.Put32(copyAt + 24, copyAt);
                image.Put32(copyAt + 36, 0x2C);
            }
        }
        ExpectWhole(ReadImage(image), entries, 1, c.name);
    }
}

// The search reads 16 KiB at a time from the header's end offset; in a larger buffer a chunk
// ends exactly at the wrap, and the end-of-file record lies at or across it.
TEST(EvtFileSource, TheEndOfFileSearchGoesOnAcrossTheWrapAfterAWholeChunk) {
    auto entries = Mixed(6);
    // Six records of more than 8000 bytes make a ring longer than two chunks, so the search needs
    // several reads to get round it.
    for (auto& entry : entries) entry.extraBytes += 8000;
    const uint32_t length = LengthOf(entries);
    const uint32_t maxSize = kRingStart + length + 0x28 + 1000;
    const uint32_t ring = maxSize - kRingStart;
    // Repeats the reader's own chunk size. If that changes, this has to follow, or the chunk no
    // longer ends at the wrap and the cases lose their point.
    constexpr uint32_t kChunk = 16 * 1024;
    ASSERT_GT(length, 2 * kChunk);
    const struct {
        const char* name;
        uint32_t eof;  // where the end-of-file record starts
    } cases[] = {
        {"right after the wrap", kRingStart},
        {"its first four bytes the last of the chunk", maxSize - 4},
        {"split by the wrap", maxSize - 20},
        {"ending at the wrap", maxSize - 0x28},
    };
    for (const auto& c : cases) {
        // Works back from the wanted place of the end-of-file record to the oldest record, one
        // total length earlier round the ring. Adding ring first keeps the unsigned difference
        // from going below zero. For an end at kRingStart the result is 0x30 + 1040 = 1088, and
        // the records fill the buffer exactly to maxSize.
        const uint32_t oldest = kRingStart + (c.eof - kRingStart + ring - length) % ring;
        auto image = BuildEvt(entries, {.maxSize = maxSize, .oldestOffset = oldest});
        // Confirms the calculation above; with the end-of-file record elsewhere, the case would
        // test something other than its name says.
        ASSERT_EQ(image.eofOffset, c.eof);
        image.Put32(20, maxSize - kChunk);  // a stale end offset, one chunk before the wrap
        ExpectWhole(ReadImage(image), entries, 1, c.name);
    }
}

TEST(EvtFileSource, StaleRecordsInTheFreeSpaceAreNotRead) {
    const auto entries = Mixed(6);
    const auto stale = Mixed(4);  // numbered on up to the oldest live record, closing lengths sound
    // The free space is just large enough for the four stale records, numbered 96 to 99, and 8
    // bytes more. Nothing inside such a record shows that it is dead: signature, lengths and
    // number all continue the live ones. What ends the walk must come from the end-of-file record.
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + LengthOf(stale) + 8;
    for (uint32_t oldest : {kRingStart, kRingStart + 200, maxSize - 100}) {
        // With 2 unflushed the header is out of date too, so the limits have to hold when the end
        // was found by searching.
        for (uint32_t unflushed : {0u, 2u}) {
            const auto image = BuildEvt(entries, {.firstNumber = 100,
                                                  .maxSize = maxSize,
                                                  .oldestOffset = oldest,
                                                  .stale = stale,
                                                  .unflushed = unflushed});
            ExpectWhole(ReadImage(image), entries, 100,
                        Hex(oldest) + " unflushed " + std::to_string(unflushed));
        }
    }
}

TEST(EvtFileSource, BytesPastTheMaximumSizeAreNoPartOfTheLog) {
    const auto entries = Mixed(5);
    // The oldest record starts 88 bytes before the maximum size and the records wrap there,
    // although the file goes on for 4096 bytes. A reader that took the file's size for the end of
    // the ring would follow the records into that slack.
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + 16;
    const auto image =
        BuildEvt(entries, {.maxSize = maxSize, .oldestOffset = maxSize - 88, .slackBytes = 4096});
    ExpectWhole(ReadImage(image), entries);
}

TEST(EvtFileSource, OpenRefusesWhatIsNoReadableLog) {
    const auto good = BuildEvt(Mixed(3));
    // Copies the sound image and replaces one header field, so each refusal comes from a single
    // fault.
    auto changed = [&good](uint32_t offset, uint32_t value) {
        auto image = good;
        image.Put32(offset, value);
        return image.bytes;
    };
    // Clears the second field of the end-of-file record, part of what the search knows it by. The
    // file has its full length, so the problem must not speak of a file cut short.
    auto eofless = good;
    eofless.Put32(good.eofOffset + 4, 0);
    // Several cases sit just beyond a limit: 47 bytes is one less than the header, and 0x57 = 87
    // is one less than the size of an empty log. The wrong signature differs from the right one in
    // the case of its last letter alone.
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes;  // none: no such file
        const char* problem;
    } cases[] = {
        {"missing", std::nullopt, "cannot open: No such file or directory"},
        {"empty", std::vector<uint8_t>{}, "not a saved event log: 0 bytes"},
        {"short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 47),
         "not a saved event log: 47 bytes"},
        {"signature", changed(4, 0x454c664c), "not a saved event log: no LfLe header"},
        {"header size", changed(0, 0x34), "not a saved event log: no LfLe header"},
        {"closing header size", changed(44, 0), "not a saved event log: no LfLe header"},
        {"version", changed(8, 2), "not a saved event log: format version 2.1, not 1.1"},
        {"cut short inside the end-of-file record",
         std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + good.eofOffset + 20),
         "no end-of-file record, so the newest record cannot be found (the file is cut short"},
        {"tiny maximum size", changed(32, 0x57), "maximum size 87 leaves no room for records"},
        {"no end-of-file record", eofless.bytes, "no end-of-file record"},
    };
    ChineseByKind kinds;
    for (const auto& c : cases) {
        ScratchFile file(std::string("refused-") + c.name);
        // The case without bytes leaves the path unwritten, so that opening it fails in the system
        // and not in the reader's own checks.
        if (c.bytes) WriteBytes(file.path(), *c.bytes);
        const auto r = ReadAll(file.path());
        EXPECT_FALSE(r.opened) << c.name;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.name << ": " << r.problem;
        EXPECT_EQ(r.last, ReadStatus::Failed) << c.name;
        kinds.Add(r.problems);
    }
    EXPECT_TRUE(kinds.Distinct());
    const auto folder = std::filesystem::temp_directory_path().string();
    // A folder exists but cannot be read as a log. Only the start of the text is compared, because
    // the system's reason after it may differ between platforms.
    const auto r = ReadAll(folder);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.problem.rfind("cannot open: ", 0), 0u) << r.problem;
}

// Each kind of damage to one record: the newer records come first, then Failed with the
// offset and the fault, in a plain log and where the damaged record is split by the wrap.
TEST(EvtFileSource, DamageStopsAfterTheNewerRecordsAndSaysWhere) {
    const auto entries = Mixed(8);
    constexpr std::size_t kDamaged = 4;  // oldest first: number 5, and 6 to 8 are newer
    const uint32_t ring = LengthOf(entries) + 0x28 + 40;
    const uint32_t maxSize = kRingStart + ring;
    // Length of the four records older than the damaged one. It places the second layout below,
    // where the damaged record starts 32 bytes before the wrap and is split there.
    const uint32_t beforeDamaged = LengthOf({entries.begin(), entries.begin() + kDamaged});

    enum Where { Start, Closing, Before };  // the record's start, its closing length, 4 before
    // The place reported depends on how far the walk got. A bad closing length is found before the
    // record's start is known, so its own offset is named. One that is 4 too long leads to a start
    // 4 bytes early, onto the closing length of the record before, and the signature is missed
    // there.
    const struct {
        const char* name;
        uint32_t field;                 // offset in the record; ~0u for the closing length
        std::optional<uint32_t> value;  // none: the length plus 4
        Where where;
        const char* fault;
    } cases[] = {
        {"closing length 0", ~0u, 0, Closing, "closing length 0 is shorter than a record"},
        {"closing length 59", ~0u, 59, Closing, "closing length 59 is shorter than a record"},
        {"closing length huge", ~0u, 0xFFFFFFFF, Closing, "runs past the"},
        {"closing length the whole ring", ~0u, ring, Closing, "runs past the"},
        {"closing length 4 too long", ~0u, std::nullopt, Before, "no LfLe signature"},
        {"signature", 4, 0x454c664c, Start, "no LfLe signature"},
        {"leading length", 0, 64, Start, "length 64 differs from its closing length"},
        {"number repeated", 8, 6, Start, "record number 6 where 5 was due"},
        {"number skipped", 8, 3, Start, "record number 3 where 5 was due"},
    };
    ChineseByKind kinds;
    for (const uint32_t oldest : {kRingStart, maxSize - beforeDamaged - 32}) {
        for (const auto& c : cases) {
            auto image = BuildEvt(entries, {.maxSize = maxSize, .oldestOffset = oldest});
            const uint32_t length = image.lengths[kDamaged];
            // The closing length has no fixed offset, as records differ in length; ~0u stands for
            // the last four bytes of this one.
            const uint32_t field = c.field == ~0u ? length - 4 : c.field;
            image.Put32(image.OffsetIn(kDamaged, field), c.value.value_or(length + 4));
            const uint32_t where =
                c.where == Start ? image.offsets[kDamaged]
                : c.where == Closing
                    ? image.OffsetIn(kDamaged, length - 4)
                    : image.OffsetIn(kDamaged - 1, image.lengths[kDamaged - 1] - 4);

            const auto r = ReadImage(image);
            SCOPED_TRACE(std::string(c.name) + ", oldest record at " + Hex(oldest));
            ASSERT_TRUE(r.opened) << r.problem;
            // Records 8, 7 and 6 are newer than the damage and must come out in full; the damaged
            // number 5 must not, nor anything older.
            EXPECT_EQ(r.numbers, (std::vector<uint32_t>{8, 7, 6}));
            EXPECT_EQ(r.last, ReadStatus::Failed);
            // The colon belongs to the match, so that a longer offset beginning with the same
            // digits does not pass.
            EXPECT_NE(r.problem.find("offset " + Hex(where) + ": "), std::string::npos)
                << r.problem;
            EXPECT_NE(r.problem.find(c.fault), std::string::npos) << r.problem;
            kinds.Add(r.problems);
        }
    }
    EXPECT_TRUE(kinds.Distinct());
}

// A file shorter than the maximum size its header declares lacks the end of the buffer: it is
// read newest first down to the first record that reaches past its end, and is incomplete
// only where such a record stops it.
TEST(EvtFileSource, AFileCutShortIsReadAsFarAsItGoes) {
    const auto entries = Mixed(10);
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + 64;
    const uint32_t firstFour = LengthOf({entries.begin(), entries.begin() + 4});
    const uint32_t firstFive = LengthOf({entries.begin(), entries.begin() + 5});
    // Records 0 to 3 at the end of the buffer, record 4 across the wrap, the rest after it.
    const auto split =
        BuildEvt(entries, {.maxSize = maxSize, .oldestOffset = maxSize - firstFour - 20});
    // Records 0 to 4 at the end of the buffer, record 4 ending at the wrap.
    const auto atWrap =
        BuildEvt(entries, {.maxSize = maxSize, .oldestOffset = maxSize - firstFive});
    const auto flat = BuildEvt(entries, {.maxSize = maxSize});  // free space at the end
    // Takes the image by value, so the shared fixture stays as it is for the other cases.
    auto hintAt = [](EvtImage image, uint32_t endOffset) {
        image.Put32(20, endOffset);
        return image;
    };

    enum Outcome { Whole, Stops, Refused };
    // In both wrapped images, records 5 to 9 and the end-of-file record lie right after the
    // header, so a cut near the end leaves them whole: numbers 10 to 6 come out. The stop is named
    // by the start of record 4 where its closing length survives, and by that closing length's own
    // place, maxSize - 4, where it does not.
    const struct {
        const char* name;
        EvtImage image;
        uint32_t cut;  // the file's size
        Outcome outcome;
        uint32_t where;  // where reading stops
    } cases[] = {
        {"split, cut in the free space", split, split.offsets[0] - 8, Stops, split.offsets[4]},
        {"split, cut inside an old record", split, split.offsets[2] + 10, Stops, split.offsets[4]},
        {"split, cut inside the split record", split, split.offsets[4] + 8, Stops,
         split.offsets[4]},
        {"split, the header's end offset past the cut", hintAt(split, split.offsets[2]),
         split.offsets[0], Stops, split.offsets[4]},
        {"at the wrap, cut inside its closing length", atWrap, maxSize - 2, Stops, maxSize - 4},
        {"at the wrap, cut before its closing length", atWrap, maxSize - 4, Stops, maxSize - 4},
        {"flat, cut in the free space", flat, flat.eofOffset + 0x28 + 8, Whole, 0},
        {"flat, cut after the end-of-file record", flat, flat.eofOffset + 0x28, Whole, 0},
        {"flat, cut inside the end-of-file record", flat, flat.eofOffset + 20, Refused, 0},
        {"flat, cut inside the records", flat, flat.offsets[5], Refused, 0},
        {"nothing but the header", flat, kRingStart, Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cutShort =
            "cut short at " + Hex(c.cut) + " of the " + Hex(maxSize) + " bytes its header declares";
        const auto r =
            ReadBytes(std::vector<uint8_t>(c.image.bytes.begin(), c.image.bytes.begin() + c.cut));
        switch (c.outcome) {
            case Whole:
                // What was cut off is free space, so nothing of the log is lost and no problem may
                // be reported, although the file is shorter than its header says.
                ExpectWhole(r, entries);
                break;
            case Stops:
                ASSERT_TRUE(r.opened) << r.problem;
                EXPECT_EQ(r.numbers, (std::vector<uint32_t>{10, 9, 8, 7, 6}));
                EXPECT_EQ(r.last, ReadStatus::Failed);
                // Compared as a whole, unlike the partial matches in the other tests, so a change
                // in the reader's wording has to be made here as well.
                EXPECT_EQ(r.problem, "stopped at offset " + Hex(c.where) +
                                         ": the record there reaches past the end of the file, " +
                                         cutShort);
                break;
            case Refused:
                EXPECT_FALSE(r.opened);
                EXPECT_EQ(r.problem,
                          "no end-of-file record, so the newest record cannot be found (the file "
                          "is " +
                              cutShort + ")");
                break;
        }
    }
}

// The end-of-file record names the oldest record by offset and by number; where the records
// disagree with either, reading stops without a stale record delivered.
TEST(EvtFileSource, RecordsDisagreeingWithTheEndOfFileRecordStop) {
    const auto entries = Mixed(6);
    const auto stale = Mixed(3);
    const uint32_t maxSize = kRingStart + LengthOf(entries) + 0x28 + LengthOf(stale);
    const uint32_t staleStart = kRingStart + 8;
    const auto good = BuildEvt(entries, {.firstNumber = 10,
                                         .maxSize = maxSize,
                                         .oldestOffset = staleStart + LengthOf(stale),
                                         .stale = stale});
    const uint32_t eof = good.eofOffset;
    // The live records are 10 to 15 and the next number is 16. An oldest number of 12 stops after
    // 15, 14, 13 and 12, so 4 are delivered; an oldest offset one record newer stops after 11, so
    // 5. With the next number at 17, record 16 is due first, and 15 is refused at once.
    const struct {
        const char* name;
        uint32_t field, value;  // in the end-of-file record
        std::size_t delivered;
        const char* fault;
    } cases[] = {
        {"oldest number too low", 32, 7, 6, "oldest number is 7"},
        {"oldest number too high", 32, 12, 4, "the oldest number 12 is reached"},
        {"oldest offset one record newer", 20, good.offsets[1], 5, "oldest number is 10"},
        {"oldest offset among the stale records", 20, staleStart, 6, "the oldest number 10"},
        {"next number too high", 28, 17, 0, "record number 15 where 16 was due"},
        {"claims a million records", 32, 16u - 1000000u, 6, "oldest number is"},
        // Oldest number 0 makes only an empty log whole.
        {"oldest number 0 with records", 32, 0, 6, "at number 10, but the oldest number is 0"},
    };
    for (const auto& c : cases) {
        auto image = good;
        image.Put32(eof + c.field, c.value);
        const auto r = ReadImage(image);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(r.opened) << r.problem;
        EXPECT_EQ(r.numbers.size(), c.delivered);
        // The stale records are numbered 7 to 9, so a lower bound of 10 shows that none was
        // delivered, even where the claimed oldest number is 7 and seems to invite them.
        for (uint32_t n : r.numbers) EXPECT_GE(n, 10u);
        EXPECT_EQ(r.last, ReadStatus::Failed);
        EXPECT_NE(r.problem.find(c.fault), std::string::npos) << r.problem;
    }
}

// No lengths or counts can send the walk round the ring: it stops within one round.
TEST(EvtFileSource, HostileLengthsAndCountsCannotMakeTheWalkGoRound) {
    const std::vector<EventRecordEntry> entries(
        20, EventRecordEntry{evt_id::kServiceState, kT0, {}, 8});
    const uint32_t ring = LengthOf(entries) + 0x28;  // full: the oldest record follows the end
    for (const uint32_t oldest : {kRingStart, kRingStart + 400}) {
        // Sound records all round the ring, but far more claimed than there are.
        auto image = BuildEvt(
            entries, {.firstNumber = 5, .maxSize = kRingStart + ring, .oldestOffset = oldest});
        // The records are 5 to 24 and the next number is 25. With an oldest number of 0 the
        // end-of-file record claims 25 records where 20 exist, and no free space stops the walk.
        image.Put32(image.eofOffset + 32, 0);
        const auto r = ReadImage(image);
        EXPECT_LT(r.calls, kCallLimit);
        EXPECT_EQ(r.last, ReadStatus::Failed);
        // All 20 are sound and are delivered once each; the failure comes only after the last of
        // them.
        EXPECT_EQ(r.numbers.size(), entries.size());

        // The newest record's closing length the ring's size: it points back at itself.
        image = BuildEvt(entries, {.maxSize = kRingStart + ring, .oldestOffset = oldest});
        image.Put32(image.OffsetIn(19, image.lengths[19] - 4), ring);
        const auto self = ReadImage(image);
        EXPECT_EQ(self.last, ReadStatus::Failed);
        EXPECT_TRUE(self.numbers.empty());
        EXPECT_NE(self.problem.find("runs past"), std::string::npos) << self.problem;
    }
}

TEST(EvtFileSource, AnUnsoundSidGivesNoUserButKeepsTheRecord) {
    const std::vector<EventRecordEntry> entries = {{evt_id::kServiceControl, kT0, kSystem, 16}};
    const auto good = BuildEvt(entries);
    const uint32_t record = good.offsets[0];
    // The SID's offset counts from the start of its record, so the SID itself lies at record +
    // sidAt. The single record stands unsplit, which lets the cases patch it with plain sums.
    const uint32_t sidAt = good.Get32(record + 44);
    // Values are stored low byte first. 0x00000102 gives revision 2 with one sub-authority;
    // 0x00000201 gives revision 1 with two, which would need 16 bytes where this SID has 12.
    const struct {
        const char* name;
        uint32_t offset, value;
    } cases[] = {
        {"SID offset past the record", record + 44, 0xFFFFFFF0u},
        {"SID length past the record", record + 40, 0x7FFFFFFF},
        {"SID length below its fixed part", record + 40, 4},
        {"revision 2", record + sidAt, 0x00000102},
        {"more sub-authorities than its length", record + sidAt, 0x00000201},
    };
    for (const auto& c : cases) {
        auto image = good;
        image.Put32(c.offset, c.value);
        const auto r = ReadImage(image);
        // The SID is looked up apart from the walk: its fault costs the user alone, and the log
        // still ends as complete.
        EXPECT_EQ(r.last, ReadStatus::End) << c.name << ": " << r.problem;
        EXPECT_EQ(r.users, std::vector<std::string>{"N/A"}) << c.name;
    }
}

TEST(EvtFileSource, ReadsAWholeLargeGeneratedLog) {
    ScratchFile file("large.evt");
    const LargeEvtCounts counts = WriteLargeEvt(file.path(), 30000, 7);
    EXPECT_GT(std::filesystem::file_size(file.path()), 4u << 20);  // spans many cache blocks
    const auto r = ReadAll(file.path());
    ASSERT_EQ(r.last, ReadStatus::End) << r.problem;
    ASSERT_EQ(r.numbers.size(), 30000u);
    // Numbers start at 1 here, so the newest one equals the count.
    EXPECT_EQ(r.numbers.front(), 30000u);
    std::size_t boots = 0, shutdowns = 0, services = 0, system = 0;
    for (std::size_t i = 0; i < r.numbers.size(); ++i) {
        // The low 16 bits hold the event code and the bits above it severity and source, so
        // 0x80001775 counts as 6005.
        const uint32_t code = r.eventIds[i] & 0xFFFF;
        boots += code == 6005;
        shutdowns += code == 6006;
        services += code == 7035;
        system += code == 7035 && r.users[i] == "SYSTEM";
        if (i > 0) {
            // Newest first, times may stay equal but must not rise from one record to the next.
            EXPECT_LE(r.times[i], r.times[i - 1]);
        }
    }
    EXPECT_EQ(boots, counts.boots);
    EXPECT_EQ(shutdowns, counts.shutdowns);
    EXPECT_EQ(services, counts.serviceControls);
    EXPECT_GT(system, services / 2);
    EXPECT_GE(boots, shutdowns);
    // For 100 boots, at most 21 may lack a shutdown. The check before it matters for the
    // subtraction: with more shutdowns than boots the unsigned difference would wrap to a huge
    // value.
    EXPECT_LE(boots - shutdowns, boots / 5 + 1);  // most sessions end cleanly
}

}  // namespace
