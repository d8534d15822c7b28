#include "history/scan/event_scan.h"

#include <gtest/gtest.h>

#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/scripted_source.h"

namespace {

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

uint32_t At(int day, int hour, int minute) {
    return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600 + minute * 60);
}
TDateTime T(int day, int hour, int minute) { return EventTime(At(day, hour, minute), 0); }

ScriptedSource::Entry Boot(int d, int h, int m) { return {6005, At(d, h, m), ""}; }
ScriptedSource::Entry Down(int d, int h, int m) { return {6006, At(d, h, m), ""}; }
ScriptedSource::Entry User(int d, int h, int m, std::string name) {
    return {7035, At(d, h, m), std::move(name)};
}

TSessionList Scan(std::vector<ScriptedSource::Entry> newestFirst) {
    ScriptedSource source(std::move(newestFirst));
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete);
    return history;
}

TEST(PairingRules, WorkedExamples) {
    // Two sessions, the newer still running.
    ExpectHistory(Scan({User(2, 8, 2, "U2"), Boot(2, 8, 0), Down(1, 18, 0), User(1, 8, 1, "U1"),
                        Boot(1, 8, 0)}),
                  {{T(2, 8, 0), 0, "U2"}, {T(1, 8, 0), T(1, 18, 0), "U1"}});
    // A boot without a clean shutdown.
    ExpectHistory(Scan({Down(1, 17, 0), User(1, 12, 3, "U2"), Boot(1, 12, 0), User(1, 8, 5, "U1"),
                        Boot(1, 8, 0)}),
                  {{T(1, 12, 0), T(1, 17, 0), "U2"}, {T(1, 8, 0), 0, "U1"}});
    // The log begins inside a session; excluded accounts.
    ExpectHistory(Scan({Down(1, 11, 0), User(1, 10, 1, "LOCAL SERVICE"), Boot(1, 10, 0),
                        Down(1, 9, 0), User(1, 7, 31, "SYSTEM"), User(1, 7, 30, "U3")}),
                  {{T(1, 10, 0), T(1, 11, 0), ""}, {0, T(1, 9, 0), "U3"}});
    // A user record older than the oldest boot leaves a record with a name only.
    ExpectHistory(Scan({Down(1, 18, 0), Boot(1, 8, 0), User(1, 7, 0, "U4")}),
                  {{T(1, 8, 0), T(1, 18, 0), ""}, {0, 0, "U4"}});
}

TEST(PairingRules, EdgeCases) {
    ExpectHistory(Scan({}), {});
    ExpectHistory(Scan({Boot(3, 8, 0), Boot(2, 8, 0), Boot(1, 8, 0)}),
                  {{T(3, 8, 0), 0, ""}, {T(2, 8, 0), 0, ""}, {T(1, 8, 0), 0, ""}});
    ExpectHistory(Scan({Down(1, 18, 0), Down(1, 9, 0), Boot(1, 8, 0)}),
                  {{0, T(1, 18, 0), ""}, {T(1, 8, 0), T(1, 9, 0), ""}});
    // A 7035 record from the very second of the boot belongs to that boot.
    ExpectHistory(Scan({User(1, 8, 0, "U1"), Boot(1, 8, 0), User(1, 8, 0, "U2")}),
                  {{T(1, 8, 0), 0, "U2"}});
    // The earliest kept name of a session stays.
    ExpectHistory(Scan({User(1, 9, 0, "late"), User(1, 8, 5, "early"), Boot(1, 8, 0)}),
                  {{T(1, 8, 0), 0, "early"}});
    // Only the low 16 bits are the event code.
    ExpectHistory(Scan({{6006 + 0x80000000u, At(1, 18, 0), ""},
                        {6005 + 3 * 65536u, At(1, 8, 0), ""},
                        {6007, At(1, 7, 0), ""}}),
                  {{T(1, 8, 0), T(1, 18, 0), ""}});
    // A dropped name leaves even an empty history as it was.
    ExpectHistory(Scan({User(1, 9, 0, "N/A")}), {});
}

TEST(ScanEventLog, LooksUpUsersOfServiceControlAndShutdownRecordsOnly) {
    // A 1074 whose log names no account for its user asks for it; nothing else does.
    ScriptedSource source({User(1, 9, 0, "U1"),
                           Boot(1, 8, 0),
                           {7036, At(1, 7, 30), "x"},
                           {6008, At(1, 7, 20), "x"},
                           {1074, At(1, 7, 0), "x"}});
    TSessionList history;
    ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_EQ(source.lookups, 2);
}

TEST(ScanEventLog, KeepsWhatWasReadWhenTheSourceFailsOrCannotOpen) {
    TSessionList history;
    history.append().UserName = "stale";
    ScriptedSource closed({Boot(1, 8, 0)}, /*opens=*/false);
    ScanOutcome outcome = ScanEventLog(closed, LocalTimeRule::Fixed(0), history);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.problem, "cannot open");
    EXPECT_TRUE(history.empty());

    ScriptedSource failing({Down(1, 18, 0), Boot(1, 8, 0)}, true, /*failsAtEnd=*/true);
    outcome = ScanEventLog(failing, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.problem, "stopped");
    ExpectHistory(history, {{T(1, 8, 0), T(1, 18, 0), ""}});
}

TEST(ScanEventLog, AFixedOffsetShiftsEveryRecordAlike) {
    const struct {
        int32_t minutes;
        const char *january, *july;
    } cases[] = {
        {480, "2008-01-11 05:20:00", "2008-07-11 05:20:00"},
        {-300, "2008-01-10 16:20:00", "2008-07-10 16:20:00"},
        {345, "2008-01-11 03:05:00", "2008-07-11 03:05:00"},
        {0, "2008-01-10 21:20:00", "2008-07-10 21:20:00"},
    };
    constexpr uint32_t kJanuary = 1200000000, kJuly = kJanuary + 182 * 86400;
    for (const auto& c : cases) {
        ScriptedSource source({{6006, kJuly, ""}, {6005, kJanuary, ""}});
        TSessionList history;
        ScanEventLog(source, LocalTimeRule::Fixed(c.minutes), history);
        ASSERT_EQ(history.count(), 1u);
        EXPECT_EQ(FormatDateTimeText(history[0].BootTime, ':'), c.january) << c.minutes;
        EXPECT_EQ(FormatDateTimeText(history[0].ShutdownTime, ':'), c.july) << c.minutes;
        EXPECT_EQ(history[0].BootOffsetSeconds, c.minutes * 60);
        EXPECT_EQ(history[0].ShutdownOffsetSeconds, c.minutes * 60);
    }
}

TEST(SessionList, AppendsBlankRecordsAndRemovesTheLast) {
    TSessionList list;
    TVantorData& r = list.append();
    EXPECT_EQ(r.BootTime, 0);
    EXPECT_EQ(r.ShutdownTime, 0);
    EXPECT_EQ(r.RunSeconds, 0);
    EXPECT_EQ(r.BootOffsetSeconds, 0);
    EXPECT_EQ(r.ShutdownOffsetSeconds, 0);
    EXPECT_TRUE(r.Status.empty() && r.UserName.empty());
    EXPECT_FALSE(IsTimeSet(0.0));
    EXPECT_FALSE(IsTimeSet(1.0));
    EXPECT_TRUE(IsTimeSet(EventTime(0, -1440)));
    list.removeLast();
    EXPECT_TRUE(list.empty());
}

}  // namespace
