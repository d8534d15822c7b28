// This computer's rule through the C library, under TZ values set in the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "history/time/date_time.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_rows.h"
#include "support/history_expectations.h"
#include "support/scoped_time_zone.h"
#include "support/scripted_source.h"
#include "support/zone_rule_checks.h"

namespace {

TEST(ZoneRules, JanuaryAndJulyRecordsEachByTheirOwnDate) {
    for (const ZoneSeasons& z : kZoneSeasons) {
        ScopedTimeZone tz(z.zone);
        ExpectSeasonsOfThisComputer(z);
    }
}

TEST(ZoneRules, OffsetChangesAtTheSecondOfTheChange) {
    const struct {
        const char* zone;
        uint32_t stamp;
        int32_t offsetSeconds;
    } cases[] = {
        // New York, 2024: forward at 07:00 UTC on 10 March, back at 06:00 UTC on 3 November.
        {"America/New_York", 1710053999, -18000},
        {"America/New_York", 1710054000, -14400},
        {"America/New_York", 1730613599, -14400},
        {"America/New_York", 1730613600, -18000},
        // Adelaide, 2024: back at 16:30 UTC on 6 April, forward at 16:30 UTC on 5 October.
        {"Australia/Adelaide", 1712421000 - 1, 37800},
        {"Australia/Adelaide", 1712421000, 34200},
        {"Australia/Adelaide", 1728145800 - 1, 34200},
        {"Australia/Adelaide", 1728145800, 37800},
        // Lord Howe moves by half an hour.
        {"Australia/Lord_Howe", 1712415600 - 1, 39600},
        {"Australia/Lord_Howe", 1712415600, 37800},
        // Monrovia kept 44 minutes 30 seconds behind UTC until 7 January 1972.
        {"Africa/Monrovia", 63593070 - 1, -2670},
        {"Africa/Monrovia", 63593070, 0},
        // The ends of the stamps.
        {"Asia/Shanghai", 0, 28800},
        {"America/New_York", 4294967295u, -18000},
    };
    // Asked cold, and after stamps from either side that the rule's span grows from.
    const std::vector<std::vector<int64_t>> approaches = {
        {}, {-1}, {1}, {-3000}, {3000}, {-7000, -3500}, {7000, 3500}, {-2, 3599}, {2, -3599}};
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        for (const auto& approach : approaches) {
            LocalTimeRule rule = LocalTimeRule::ThisComputer();
            std::string path;
            for (int64_t delta : approach) {
                const int64_t before = std::clamp<int64_t>(c.stamp + delta, 0, UINT32_MAX);
                rule.OffsetSecondsAt(static_cast<uint32_t>(before));
                path += ' ' + std::to_string(before);
            }
            EXPECT_EQ(rule.OffsetSecondsAt(c.stamp), c.offsetSeconds)
                << c.zone << " at " << c.stamp << " after" << path;
        }
    }
}

TEST(ZoneRules, RememberedSpansGiveThePlatformsAnswerInAnyOrder) {
    for (const char* zone : {"America/New_York", "Australia/Lord_Howe", "Africa/Monrovia",
                             "Europe/Moscow", "America/Sao_Paulo", "Asia/Gaza", "UTC",
                             "XST-1XDT,J1/0,J365/25", "AAA3BBB,J100/0,J100/2"}) {
        ScopedTimeZone tz(zone);
        ExpectRememberedSpansAgreeWithThePlatform();
    }
}

ScriptedSource::Entry Record(uint32_t eventId, uint32_t stamp, std::string user = "") {
    return {eventId, stamp, std::move(user)};
}

TEST(ZoneRules, ScanAcrossAChangeOfDaylightSaving) {
    ScopedTimeZone tz("America/New_York");
    // Noon on 9 March (EST) to noon on 10 March (EDT): 23 hours, not 24.
    ScriptedSource forward(
        {Record(6006, UtcStamp(2024, 3, 10, 16, 0)), Record(6005, UtcStamp(2024, 3, 9, 17, 0))});
    TSessionList history;
    ScanEventLog(forward, LocalTimeRule::ThisComputer(), history);
    SessionListFill fill = CompleteSessions(history, DefaultVantorTexts(), ':');
    ASSERT_EQ(fill.rows.size(), 1u);
    EXPECT_EQ(fill.rows[0].boot, "2024-03-09 12:00:00");
    EXPECT_EQ(fill.rows[0].shutdown, "2024-03-10 12:00:00");
    EXPECT_EQ(history[0].RunSeconds, 23 * 3600);

    // On 3 November the hour from 01:00 comes twice. A user's record at 01:50 EDT is twenty
    // minutes older than a boot at 01:10 EST: it belongs to an older session, though it reads
    // later.
    const uint32_t boot = UtcStamp(2024, 11, 3, 6, 10);
    ScriptedSource back({Record(6005, boot), Record(7035, UtcStamp(2024, 11, 3, 5, 50), "U0")});
    ScanEventLog(back, LocalTimeRule::ThisComputer(), history);
    ExpectHistory(history, {{StampToLocal(boot, -18000), 0, ""}, {0, 0, "U0"}});
    EXPECT_EQ(FormatDateTimeText(history[0].BootTime, ':'), "2024-11-03 01:10:00");
    EXPECT_EQ(history[0].BootOffsetSeconds, -18000);
}

}  // namespace
