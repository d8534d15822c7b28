// A saved .evtx names a logon's SID by the account its User32 1074 records give for that SID:
// when two of them name it differently, by the newest record, wherever the file keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/logs/evtx/evtx_file_source.h"
#include "history/scan/event_scan.h"
#include "support/evtx_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

// All times in this file are hours counted from here, so hours past 23 fall on the next day: hour
// 32 is 08:00 on 9 March.
constexpr int64_t kDay = 1709856000;  // 2024-03-08 00:00 UTC
// The one account both days share. Its SID stands in two places: as the user of the 1074 records,
// and as a value of the logons.
const std::string kSid = "S-1-5-21-1-2-3-1001";

EvtxTestEvent Event(const char* provider, uint16_t id, uint64_t record, int64_t hour) {
    EvtxTestEvent event;
    event.provider = provider;
    event.eventId = id;
    event.recordId = record;
    event.time = kDay + hour * 3600;
    return event;
}

/// A 1074 of kSid naming account, by its values' names as Windows 10 writes them.
EvtxTestEvent Shutdown(uint64_t record, int64_t hour, const std::string& account) {
    // The pair that matters is userSid and param7: the SID the record was written under and the
    // account name it gives. Together they are what lets a SID be named.
    EvtxTestEvent event = Event("User32", 1074, record, hour);
    event.userSid = kSid;
    event.data = {{"param1", "C:\\Windows\\system32\\shutdown.exe"},
                  {"param2", "PC"},
                  {"param3", "No title for this reason could be found"},
                  {"param4", "0x800000ff"},
                  {"param5", "power off"},
                  {"param6", ""},
                  {"param7", account}};
    return event;
}

EvtxTestEvent Logon(uint64_t record, int64_t hour) {
    EvtxTestEvent event = Event("Microsoft-Windows-Winlogon", 7001, record, hour);
    // The record's own user is the system account, not the person signing in, who is given only by
    // the UserSid value. Taking the wrong one of the two would leave the session without the name
    // looked for.
    event.userSid = "S-1-5-18";
    event.data = {{"TSId", "1"}, {"UserSid", kSid}};
    return event;
}

}  // namespace

TEST(EvtxLoggedAccounts, ASidIsNamedByTheNewest1074ThatNamesIt) {
    // Two days, a chunk each: boot, logon, 1074, shutdown; the second day's 1074 names the
    // account anew.
    const std::vector<EvtxTestEvent> firstDay = {Event("EventLog", 6005, 1, 8), Logon(2, 9),
                                                 Shutdown(3, 17, "PC\\oldname"),
                                                 Event("EventLog", 6006, 4, 18)};
    // Continues both the record numbers and the hours of the first day, so this day is the newer
    // by either measure, wherever its chunk lies in the file.
    const std::vector<EvtxTestEvent> secondDay = {Event("EventLog", 6005, 5, 32), Logon(6, 33),
                                                  Shutdown(7, 41, "PC\\newname"),
                                                  Event("EventLog", 6006, 8, 42)};
    const auto chunks = [](const std::vector<EvtxTestEvent>& a,
                           const std::vector<EvtxTestEvent>& b) {
        std::vector<std::vector<uint8_t>> all = EvtxChunksOf(a);
        // The moved chunks belong to the temporary that EvtxChunksOf returns, which lives until
        // the loop ends.
        for (auto& chunk : EvtxChunksOf(b)) all.push_back(std::move(chunk));
        return all;
    };
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> chunks;
    } cases[] = {
        {"the older chunk first", chunks(firstDay, secondDay)},
        {"the newer chunk first, as a log that wrapped keeps them", chunks(secondDay, firstDay)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFile file("accounts.evtx");
        WriteBytes(file.path(), BuildEvtx(c.chunks));
        EvtxFileSource source(file.path());
        TSessionList history;
        // An offset of 0 leaves the times in UTC, so the result does not hang on the time zone of
        // the machine that runs the test.
        const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
        ASSERT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
        // One session for each boot and shutdown pair. Fatal, since the loop below would otherwise
        // check too few sessions or none.
        ASSERT_EQ(history.count(), 2u);
        for (std::size_t i = 0; i < history.count(); ++i) {
            // Has to stop the test: front() on an empty list is undefined.
            ASSERT_FALSE(history[i].Users.empty()) << i;
            EXPECT_EQ(history[i].Users.front().name, "newname") << i;
        }
    }
}
