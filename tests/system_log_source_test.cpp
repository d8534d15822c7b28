/*
 * Drives SystemLogSource against an in-memory event log, so that the calls it makes can be checked
 * along with the events it returns. A test loads the api with records newest first, or queues
 * replies that are answered before them, then opens the source and reads. For each record the
 * source first asks for 56 bytes and learns from the 122 that comes back how much to ask for next.
 * At the end or on a failure it closes the handle and drops its buffer. The Scan tests hand the
 * source to ScanEventLog and check the sessions it builds.
 */
#include "history/logs/live/system_log_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/event_record_writer.h"
#include "support/problem_text_checks.h"
#include "support/scripted_event_log_api.h"

namespace {

using Reply = ScriptedEventLogApi::Reply;

// ok keeps its default of false, which makes this a failed call. bytesNeeded can be any size, even
// one that no sound log would ask for.
Reply FailsWith122(uint32_t bytesNeeded) {
    Reply reply;
    reply.error = 122;
    reply.bytesNeeded = bytesNeeded;
    return reply;
}

// bytesRead is given apart from bytes, so a reply can claim more or less than it delivers. The api
// cuts bytes to the size asked for: an 88-byte record answering a 56-byte request puts only its
// first 56 bytes in the buffer.
Reply Succeeds(std::vector<uint8_t> bytes, uint32_t bytesRead) {
    Reply reply;
    reply.ok = true;
    reply.bytesRead = bytesRead;
    reply.bytes = std::move(bytes);
    return reply;
}

// A SID takes 8 bytes and 4 more for each sub-authority: 8 + 5 * 4 = 28. The same bytes are the
// key in api.accounts, so a lookup finds the name only when the source passes on exactly these.
const std::vector<uint8_t> kUserSid = SidBytes(5, {21, 1, 2, 3, 1001});  // 28 bytes

std::vector<uint32_t> AskedSizes(const ScriptedEventLogApi& api) {
    std::vector<uint32_t> sizes;
    for (const auto& call : api.reads) sizes.push_back(call.bytesToRead);
    return sizes;
}

// Reads until a status other than Record and leaves it in last, so the caller can tell End from
// Failed. Ids read before a failure are still returned.
std::vector<uint32_t> ReadEventIds(SystemLogSource& source, ReadStatus& last) {
    std::vector<uint32_t> ids;
    LogEvent record;
    while ((last = source.ReadOlder(record)) == ReadStatus::Record) ids.push_back(record.eventId);
    return ids;
}

// The record is 56 fixed bytes, 28 of SID and a closing 4. The first request fails with 122 and
// the size 88, the second gets the record, and the third, of 56 again, meets the end.
TEST(SystemLogSourceRead, AsksForTheFixedPartThenExactlyTheRecordSize) {
    ScriptedEventLogApi api({EventRecordBytes(6005, 1200000000, kUserSid)});  // 88 bytes
    SystemLogSource source(api);
    ASSERT_TRUE(source.Open());
    EXPECT_EQ(api.opened, std::vector<std::string>{"System"});
    EXPECT_EQ(source.BufferBytes(), 56u);

    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.eventId, 6005u);
    EXPECT_EQ(record.time, 1200000000u);
    EXPECT_EQ(source.BufferBytes(), 88u);

    EXPECT_EQ(source.ReadOlder(record), ReadStatus::End);
    EXPECT_EQ(EnglishText(source.Problems()), "");
    EXPECT_EQ(AskedSizes(api), (std::vector<uint32_t>{56, 88, 56}));
    for (const auto& call : api.reads) {
        EXPECT_EQ(call.log, api.handle());
        // Sequential reading leaves the position to the log, so the offset stays 0 in first tries
        // and retries alike. A read that failed with 122 has not moved on, and the retry gets the
        // same record.
        EXPECT_EQ(call.flags, 9u);  // sequential, backwards
        EXPECT_EQ(call.recordOffset, 0u);
    }
}

TEST(SystemLogSourceRead, ReadsEveryRecordNewestFirstResizingToEachRecord) {
    ScriptedEventLogApi api({EventRecordBytes(6006, 30, kUserSid), EventRecordBytes(7035, 20),
                             EventRecordBytes(0x80001B5D, 10, SidBytes(5, {18}))});
    SystemLogSource source(api);
    ASSERT_TRUE(source.Open());
    ReadStatus last;
    // The last id must come back whole; its low 16 bits alone would be 7005.
    EXPECT_EQ(ReadEventIds(source, last), (std::vector<uint32_t>{6006, 7035, 0x80001B5D}));
    EXPECT_EQ(last, ReadStatus::End);
    // A smaller record after a larger one still gets a request of exactly its own size.
    EXPECT_EQ(AskedSizes(api), (std::vector<uint32_t>{56, 88, 56, 60, 56, 72, 56}));
}

TEST(SystemLogSourceRead, GrowsTheBufferForAsLongAs122Repeats) {
    // The newest record grew between the calls (13 sub-authorities: 56 + 60 + 4 bytes).
    ScriptedEventLogApi api({EventRecordBytes(6005, 1, SidBytes(5, std::vector<uint32_t>(13, 7)))});
    // The queued failures answer the requests for 56 and 80 bytes. The request for 120 then
    // reaches the log, whose record is exactly that long. A source that allowed only one retry for
    // each record would give up at 80.
    api.replies = {FailsWith122(80), FailsWith122(120)};
    SystemLogSource source(api);
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.eventId, 6005u);
    EXPECT_EQ(AskedSizes(api), (std::vector<uint32_t>{56, 80, 120}));
    EXPECT_EQ(source.BufferBytes(), 120u);
}

// A 122 is worth another try only when it asks for more than the last request did and for a size
// that a read can return. Otherwise the source must fail at once, or a log that repeats its answer
// would keep it looping.
TEST(SystemLogSourceRead, StopsAtA122ThatWouldNotMakeProgress) {
    const struct {
        uint32_t needed;
        const char* why;
    } cases[] = {
        {56, "no more than was asked: the same request again"},
        {0, "nothing needed"},
        {0x80000, "more than ReadEventLogA can ever return"},
        {0xFFFFFFFF, "a size no buffer could take"},
    };
    for (const auto& c : cases) {
        // A readable record waits behind the queued reply, so a source that tried again would show
        // up as a second read.
        ScriptedEventLogApi api({EventRecordBytes(6005, 1)});
        api.replies = {FailsWith122(c.needed)};
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed) << c.why;
        EXPECT_EQ(api.reads.size(), 1u) << c.why;
        EXPECT_NE(EnglishText(source.Problems()), "") << c.why;
        EXPECT_EQ(source.BufferBytes(), 0u) << c.why;
    }
}

// Each case claims success for the first request, of 56 bytes, and breaks at least one bound: 56
// bytes read or more, no more than were asked for, and a Length from 56 up to the bytes read. In
// the last case the Length of 88 fits in the claimed 100, so only a comparison with the 56 asked
// for rejects it.
TEST(SystemLogSourceRead, RejectsASuccessThatHoldsNoWholeRecord) {
    const auto good = EventRecordBytes(6005, 1, kUserSid);  // 88 bytes
    auto shortLength = good;
    // Length is stored low byte first and 88 fits in one byte, so changing that byte sets the
    // whole value.
    shortLength[0] = 40;  // Length below the fixed part
    auto longLength = good;
    longLength[0] = 200;  // Length beyond what was read
    const struct {
        std::vector<uint8_t> bytes;
        uint32_t bytesRead;
        const char* why;
    } cases[] = {
        {good, 20, "fewer bytes read than a fixed part"},
        {good, 0, "nothing read"},
        {shortLength, 56, "Length shorter than a fixed part"},
        {longLength, 56, "Length past the bytes read"},
        {good, 100, "more bytes read than asked for"},
    };
    for (const auto& c : cases) {
        ScriptedEventLogApi api;
        api.replies = {Succeeds(c.bytes, c.bytesRead)};
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed) << c.why;
        EXPECT_NE(EnglishText(source.Problems()), "") << c.why;
        EXPECT_TRUE(api.lookups.empty()) << c.why;
        // The source is still alive here, so this close comes from the failure and not from the
        // destructor.
        EXPECT_EQ(api.closed.size(), 1u) << c.why;
    }
}

// All three records are read before the next request meets endError, so the session from 1000 to
// 2000 is already whole and is kept either way. Of these codes only 38 counts as the end; the
// others leave the scan incomplete and appear in its problem text.
TEST(SystemLogSourceScan, EndOrFailureOfTheLogEndsTheScanWithTheNewerSessionsKept) {
    const struct {
        uint32_t endError;
        bool complete;
    } cases[] = {{38, true}, {1500, false}, {6, false}};
    for (const auto& c : cases) {
        ScriptedEventLogApi api({EventRecordBytes(6006, 2000),
                                 EventRecordBytes(7035, 1500, kUserSid),
                                 EventRecordBytes(6005, 1000)});
        api.accounts[kUserSid] = "alice";
        api.endError = c.endError;
        SystemLogSource source(api);
        TSessionList history;
        // ScanEventLog opens the source itself, so the test does not call Open.
        const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.complete, c.complete) << c.endError;
        if (c.complete) {
            EXPECT_EQ(EnglishText(outcome.problem), "");
        } else {
            EXPECT_NE(EnglishText(outcome.problem).find(std::to_string(c.endError)),
                      std::string::npos)
                << EnglishText(outcome.problem);
        }
        ASSERT_EQ(history.count(), 1u) << c.endError;
        EXPECT_EQ(history[0].BootTime, EventTime(1000, 0));
        EXPECT_EQ(history[0].ShutdownTime, EventTime(2000, 0));
        EXPECT_EQ(history[0].UserName, "alice");
        EXPECT_EQ(api.closed.size(), 1u);
    }
}

// The live log gives a manifest event's values as insertion strings in its template's order,
// as a saved log of Windows 10 lists them: the places of event_codes.h, read here through the
// legacy calls. A time's marks of text direction are '?' in the ANSI code page.
TEST(SystemLogSourceScan, ReadsThePowerAndShutdownRecordsByTheirValuesPlaces) {
    constexpr uint32_t kDay = 86400, kT0 = 1609459200;  // 2021-01-01 00:00 UTC
    // day counts from 0 for 1 January, so at(2, 8, 0, 2) is 3 January, 08:00:02.
    const auto at = [](int day, int hour, int minute, int second) {
        return kT0 + static_cast<uint32_t>(day * kDay + hour * 3600 + minute * 60 + second);
    };
    // The places not set below hold "0", so a value read from a wrong place is neither a time nor
    // the state 5.
    std::vector<std::string> wake(20, "0");
    wake[0] = "?2021?-?01?-?02T17:59:48.500000000Z";  // SleepTime
    wake[1] = "2021-01-03T08:00:00.250000000Z";       // WakeTime
    wake[10] = "5";                                   // TargetState
    wake[11] = "5";                                   // EffectiveState
    // The local time, then 2021-01-01 20:00:00.678 UTC, as SYSTEMTIMEs.
    std::vector<uint8_t> lastAlive(16, 0);
    // The fields are year, month, day of the week, day, hour, minute, second and millisecond, 16
    // bits each, low byte first. The 16 zero bytes before them fill the local time's place, so a
    // reader that took the first half would not get 20:00.
    for (const uint16_t field : {2021, 1, 5, 1, 20, 0, 0, 678}) {
        lastAlive.push_back(static_cast<uint8_t>(field & 0xFF));
        lastAlive.push_back(static_cast<uint8_t>(field >> 8));
    }
    // In their low 16 bits the ids that start with 0x8000 are 6005 (0x1775), 6006 (0x1776), 6008
    // (0x1778) and 1074 (0x0432). As the list runs newest first, the 6008 follows the 6005 that
    // has the same stamp, and the session it ends comes after both.
    ScriptedEventLogApi api({
        ProviderRecordBytes(1, at(2, 8, 0, 2), "Microsoft-Windows-Power-Troubleshooter", wake),
        ProviderRecordBytes(42, at(1, 18, 0, 0), "Microsoft-Windows-Kernel-Power",
                            {"5", "5", "7", "0", "0", "0"}),
        ProviderRecordBytes(0x80001775, at(1, 8, 0, 30), "EventLog", {}),
        ProviderRecordBytes(0x80001778, at(1, 8, 0, 30), "EventLog",
                            {"8:00:00 PM", "?1/?1/?2021", "", "", "42", "", ""}, {}, lastAlive),
        ProviderRecordBytes(0x80001775, at(0, 12, 0, 0), "EventLog", {}),
        ProviderRecordBytes(0x80001776, at(0, 11, 0, 0), "EventLog", {}),
        ProviderRecordBytes(0x80000432, at(0, 10, 59, 50), "USER32",
                            {"C:\\Windows\\system32\\winlogon.exe (PC)", "PC", "Other (Planned)",
                             "0x80000000", "restart", "nightly", "PC\\anna"},
                            kUserSid),
        ProviderRecordBytes(0x80001775, at(0, 8, 0, 0), "EventLog", {}),
    });
    SystemLogSource source(api);
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ASSERT_EQ(history.count(), 4u);
    const auto time = [](uint32_t stamp) { return EventTime(stamp, 0); };
    // The wake record is stamped 08:00:02; the session starts at its WakeTime value instead, with
    // the quarter second dropped.
    EXPECT_EQ(history[0].BootTime, time(at(2, 8, 0, 0)));
    EXPECT_EQ(history[1].BootTime, time(at(1, 8, 0, 30)));
    // This is the stamp of the 42 itself, not the SleepTime of 17:59:48 in the wake record.
    EXPECT_EQ(history[1].ShutdownTime, time(at(1, 18, 0, 0)));
    EXPECT_EQ(history[1].End, SessionEnd::Hibernate);
    EXPECT_EQ(history[2].BootTime, time(at(0, 12, 0, 0)));
    // The 6008 is stamped 2 January, 08:00:30, but the session ends at the UTC time in its binary
    // data, 1 January, 20:00:00, with the 678 milliseconds dropped.
    EXPECT_EQ(history[2].ShutdownTime, time(at(0, 20, 0, 0)));
    EXPECT_EQ(history[2].End, SessionEnd::Unexpected);
    EXPECT_TRUE(history[2].ShutdownIsLastAlive);
    // The 6006 at 11:00 gives the time; the 1074 stamped ten seconds earlier gives the Detail.
    EXPECT_EQ(history[3].ShutdownTime, time(at(0, 11, 0, 0)));
    EXPECT_EQ(history[3].End, SessionEnd::Shutdown);
    ASSERT_TRUE(history[3].Detail);
    EXPECT_EQ(history[3].Detail->process, "C:\\Windows\\system32\\winlogon.exe (PC)");
    EXPECT_EQ(history[3].Detail->user, "anna");  // its own account, without the lookup
    EXPECT_EQ(history[3].Detail->type, "restart");
    EXPECT_EQ(history[3].Detail->reason, "Other (Planned)");
    EXPECT_EQ(history[3].Detail->comment, "nightly");
    EXPECT_TRUE(api.lookups.empty());
}

// Without a handle there is nothing to read or close, so ReadOlder must fail without calling the
// api.
TEST(SystemLogSourceOpen, AFailedOpenReadsNothingAndClosesNothing) {
    ScriptedEventLogApi api({EventRecordBytes(6005, 1)});
    api.opens = false;
    api.openError = 1722;
    SystemLogSource source(api);
    EXPECT_FALSE(source.Open());
    EXPECT_NE(EnglishText(source.Problems()).find("1722"), std::string::npos)
        << EnglishText(source.Problems());
    LogEvent record;
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);
    EXPECT_TRUE(api.reads.empty());
    EXPECT_TRUE(api.closed.empty());
    EXPECT_EQ(source.BufferBytes(), 0u);
}

// The end, an error, a second Open and the destructor can each close the handle. Whichever comes
// first must keep the later ones from closing it again.
TEST(SystemLogSourceLifetime, ReleasesTheBufferAndClosesTheHandleExactlyOnce) {
    const struct {
        int recordsToRead;  ///< -1: to the end
        uint32_t endError;
        bool reopen;
    } cases[] = {
        {-1, 38, false},    // read to the end
        {-1, 1500, false},  // stopped by an error
        {1, 38, false},     // destroyed in mid-log
        {0, 38, false},     // destroyed before the first read
        {1, 38, true},      // opened again in mid-log
    };
    for (const auto& c : cases) {
        ScriptedEventLogApi api({EventRecordBytes(6005, 2), EventRecordBytes(6005, 1)});
        api.endError = c.endError;
        {
            // The source lives in an inner block so that a close made by its destructor is counted
            // in the check after it.
            SystemLogSource source(api);
            ASSERT_TRUE(source.Open());
            LogEvent record;
            if (c.recordsToRead < 0) {
                ReadStatus last;
                ReadEventIds(source, last);
                EXPECT_EQ(source.BufferBytes(), 0u);
                EXPECT_EQ(api.closed.size(), 1u);
                const std::size_t reads = api.reads.size();
                EXPECT_EQ(source.ReadOlder(record), last) << "the end is kept";
                EXPECT_EQ(api.reads.size(), reads) << "no read after the end";
            }
            for (int i = 0; i < c.recordsToRead; ++i) source.ReadOlder(record);
            if (c.reopen) {
                ASSERT_TRUE(source.Open());
                // The second Open has closed the first handle; the destructor closes the new one,
                // which makes the two closes expected below.
                EXPECT_EQ(api.closed.size(), 1u);
                ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
                EXPECT_EQ(record.time, 2u) << "a new handle starts at the newest";
            }
        }
        const std::size_t expected = c.reopen ? 2 : 1;
        EXPECT_EQ(api.closed, std::vector<EventLogApi::Handle>(expected, api.handle()))
            << c.recordsToRead << " " << c.endError;
    }
}

TEST(SystemLogSourceUser, LooksUpTheSidOfTheLastRecordWithTwo261ByteBuffers) {
    ScriptedEventLogApi api({EventRecordBytes(7035, 1, kUserSid)});
    api.accounts[kUserSid] = "alice";
    SystemLogSource source(api);
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.user, "alice");
    ASSERT_EQ(api.lookups.size(), 1u);
    EXPECT_EQ(api.lookups[0].sid, kUserSid);
    // 261 leaves room for 260 characters and the closing zero.
    EXPECT_EQ(api.lookups[0].nameSize, 261u);
    EXPECT_EQ(api.lookups[0].domainSize, 261u);
}

// An unsound SID costs the record only its user. In numbers: 64 + 28 is 92, past the 88-byte
// record. In 32 bits 56 + 0xFFFFFFF0 wraps to 40 and 0xFFFFFFF0 + 28 to 12, so a bound checked on
// the plain sum would let both through. Five sub-authorities need 28 bytes where the length says
// 20.
TEST(SystemLogSourceUser, GivesNAWithoutALookupForAMissingOrUnsoundSid) {
    auto badRevision = kUserSid;
    badRevision[0] = 2;
    const struct {
        std::vector<uint8_t> record;
        const char* why;
    } cases[] = {
        {EventRecordBytes(7035, 1), "no SID"},
        {EventRecordBytes(7035, 1, kUserSid, 64), "SID running past the record"},
        {EventRecordBytes(7035, 1, kUserSid, 56, 0xFFFFFFF0u), "length wrapping the offset"},
        {EventRecordBytes(7035, 1, kUserSid, 0xFFFFFFF0u), "offset wrapping the length"},
        {EventRecordBytes(7035, 1, kUserSid, 56, 20), "count needing more than the length"},
        {EventRecordBytes(7035, 1, badRevision), "revision other than 1"},
    };
    for (const auto& c : cases) {
        ScriptedEventLogApi api({c.record});
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record) << c.why;
        EXPECT_EQ(record.user, "N/A") << c.why;
        EXPECT_TRUE(api.lookups.empty()) << c.why;
    }
}

// A lookup is a call to the system for every record that makes one: only the users the rules
// read are looked up, a 7035's, and a 1074's whose own account value names none.
TEST(SystemLogSourceUser, LooksUpOnlyTheUsersTheRulesRead) {
    const auto shutdown = [](std::string account) {
        // The empty sixth value holds the comment's place, so that the account stays the seventh.
        return ProviderRecordBytes(0x80000432, 1, "USER32",
                                   {"winlogon.exe", "PC", "Other", "0x0", "restart", "", account},
                                   kUserSid);
    };
    const struct {
        std::vector<uint8_t> record;
        const char* user;
        const char* why;
    } cases[] = {
        {EventRecordBytes(7035, 1, kUserSid), "alice", "a service control"},
        {ProviderRecordBytes(0x80000432, 1, "USER32", {}, kUserSid), "alice",
         "a 1074 without values"},
        {shutdown(""), "alice", "a 1074 whose account is empty"},
        {shutdown("PC\\"), "alice", "a 1074 whose account is a domain alone"},
        {shutdown("PC\\anna"), "N/A", "a 1074 that names its account"},
        {EventRecordBytes(7036, 1, kUserSid), "N/A", "a service state change"},
        {EventRecordBytes(6005, 1, kUserSid), "N/A", "a boot"},
        {EventRecordBytes(6008, 1, kUserSid), "N/A", "an unexpected shutdown"},
        {ProviderRecordBytes(7001, 1, "Microsoft-Windows-Winlogon", {"1", "S-1-5-18"}, kUserSid),
         "N/A", "a logon, whose user is its value"},
    };
    for (const auto& c : cases) {
        ScriptedEventLogApi api({c.record});
        // The SID has a name in every case, so N/A can only mean that no lookup was made, not that
        // one failed.
        api.accounts[kUserSid] = "alice";
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record) << c.why;
        EXPECT_EQ(record.user, c.user) << c.why;
        EXPECT_EQ(api.lookups.size(), record.user == "N/A" ? 0u : 1u) << c.why;
    }
}

// 260 letters and the zero fill the 261 bytes exactly. 261 letters would need 262, and the user is
// then N/A rather than a name cut short.
TEST(SystemLogSourceUser, NameIsWhatTheLookupGivesUpToItsZeroOrNAWhenItFails) {
    const struct {
        std::string account;  ///< empty: the SID is unknown
        std::string expected;
    } cases[] = {
        {"alice", "alice"},
        {"", "N/A"},                                     // the lookup fails
        {std::string(260, 'u'), std::string(260, 'u')},  // fills the buffer with its zero
        {std::string(261, 'u'), "N/A"},                  // leaves no room for the zero
    };
    for (const auto& c : cases) {
        ScriptedEventLogApi api({EventRecordBytes(7035, 1, kUserSid)});
        // An empty account is left out of the map, so the lookup fails instead of succeeding with
        // an empty name.
        if (!c.account.empty()) api.accounts[kUserSid] = c.account;
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
        EXPECT_EQ(record.user, c.expected) << c.account.size();
        // A failed lookup is not tried again with a larger buffer.
        EXPECT_EQ(api.lookups.size(), 1u);
    }
}

// 2100 records give reports at 1024 and 2048; the last 52 go unreported. The total is given as 0.
TEST(SystemLogSourceRead, ReportsTheRecordsReadEvery1024WithNoTotal) {
    ScriptedEventLogApi api(std::vector<std::vector<uint8_t>>(2100, EventRecordBytes(6005, 1)));
    SystemLogSource source(api);
    std::vector<std::pair<uint64_t, uint64_t>> reported;
    source.SetProgress([&](uint64_t done, uint64_t total) { reported.emplace_back(done, total); });
    // The second pass opens the same source after it has reached the end. If the count ran on,
    // this pass would report 3072 and 4096.
    for (int pass = 0; pass < 2; ++pass) {  // counted again from each Open
        reported.clear();
        ASSERT_TRUE(source.Open());
        ReadStatus last;
        EXPECT_EQ(ReadEventIds(source, last).size(), 2100u);
        EXPECT_EQ(reported, (std::vector<std::pair<uint64_t, uint64_t>>{{1024, 0}, {2048, 0}}));
    }
}

}  // namespace
