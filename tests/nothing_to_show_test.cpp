// A saved log read to its end that gives no session says why: another log than the System log,
// no start or shutdown record, no record at all.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "support/evt_writer.h"
#include "support/evtx_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

constexpr int64_t kTime = 1709856000;  // 2024-03-08 00:00 UTC

// The channel given here is the log name the expected remarks repeat, so "Security" must come back
// as "this is the Security log".
std::vector<uint8_t> EvtxOf(const std::vector<EvtxTestEvent>& events, const char* channel) {
    return BuildEvtx(EvtxChunksOf(events, channel));
}

// Stamps the event as many minutes after kTime as its record number, so number and time rise
// together: record 2 falls at kTime + 120, which is the newest stamp the Security case expects.
EvtxTestEvent Event(const char* provider, uint16_t id, uint64_t record) {
    EvtxTestEvent event;
    event.provider = provider;
    event.eventId = id;
    event.recordId = record;
    event.time = kTime + static_cast<int64_t>(record) * 60;
    return event;
}

}  // namespace

TEST(NothingToShow, ALogReadWholeWithoutASessionSaysWhy) {
    // Stamped kTime itself with no minute added, so the .evt case expects exactly kTime as its
    // newest.
    const std::vector<EventRecordEntry> serviceOnly = {
        {evt_id::kServiceState, static_cast<uint32_t>(kTime), {}, 0}};
    // An empty remark marks a case that must give a session; any other text means the history must
    // stay empty.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string remark;
        // The log ends at its newest record, counted or not.
        std::optional<int64_t> newest;
    } cases[] = {
        {"a saved Security log",
         EvtxOf({Event("Microsoft-Windows-Security-Auditing", 4624, 1),
                 Event("Microsoft-Windows-Security-Auditing", 4634, 2)},
                "Security"),
         "this is the Security log, not the System log", kTime + 120},
        // 6005 of another provider is no start of the System log.
        {"an Application log with a look-alike event",
         EvtxOf({Event("MsiInstaller", 6005, 1)}, "Application"),
         "this is the Application log, not the System log", kTime + 60},
        {"a System .evtx without starts or shutdowns",
         EvtxOf({Event("Service Control Manager", 7036, 1)}, "System"),
         "holds no start or shutdown records", kTime + 60},
        {"an .evt without starts or shutdowns", BuildEvt(serviceOnly).bytes,
         "holds no start or shutdown records", kTime},
        {"an empty file", {}, "holds no records", std::nullopt},
        {"a System .evtx with a session",
         EvtxOf({Event("EventLog", 6005, 1), Event("EventLog", 6006, 2),
                 Event("Service Control Manager", 7036, 3)},
                "System"),
         "", kTime + 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves .evtx, .evt and empty bytes, so no case tells OpenLogFile its
        // format through the name.
        ScratchFile file("nothing-to-show");
        WriteBytes(file.path(), c.bytes);
        ReadProblem problem;
        const std::unique_ptr<EventSource> source = OpenLogFile(file.path(), problem);
        // Ends the whole test on null, as the scan below dereferences the source; even the empty
        // file has to open.
        ASSERT_NE(source, nullptr) << problem;
        TSessionList history;
        const ScanOutcome outcome = ScanEventLog(*source, LocalTimeRule::Fixed(0), history);
        // Finding no session is still a complete scan: the reason is expected in the remark, not
        // as a failure.
        EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
        EXPECT_EQ(EnglishText(outcome.remark), c.remark);
        EXPECT_EQ(history.empty(), !c.remark.empty());
        // In the session case the shutdown is at kTime + 120, but the uncounted 7036 after it
        // moves the newest stamp to kTime + 180.
        EXPECT_EQ(outcome.newestStamp, c.newest);
    }
}
