#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "history/time/local_time_rule.h"
#include "refresh/session_rows.h"
#include "support/scripted_source.h"

/// A zone's offset from UTC in January and in July, as its published rules give them: the
/// expectation of the per-record local-time tests, written down apart from any library.
struct ZoneSeasons {
    const char* zone;
    int32_t januaryMinutes, julyMinutes;
};

inline constexpr ZoneSeasons kZoneSeasons[] = {
    {"America/New_York", -300, -240},
    {"Europe/Berlin", 60, 120},
    {"Asia/Shanghai", 480, 480},
    {"Australia/Adelaide", 630, 570},
    {"UTC", 0, 0},
};

/// Seconds since 1970 of a date and time read as UTC.
inline uint32_t UtcStamp(int year, int month, int day, int hour, int minute) {
    const TDateTime t = EncodeDateTime({year, month, day, hour, minute});
    return static_cast<uint32_t>(std::llround((t - 25569.0) * 86400.0));
}

/// Checks this computer's rule, in the zone the process runs in now, against the zone's
/// seasons: the offset of January and July instants of several years, and a scan of a log
/// whose sessions run from 08:10 to 17:35 on the wall clock in January, in July, and from
/// January to July, each time as the clock read then and each run time from the stamps.
/// Header-only, so that only the test suites that use it need GoogleTest.
inline void ExpectSeasonsOfThisComputer(const ZoneSeasons& z) {
    SCOPED_TRACE(z.zone);
    LocalTimeRule rule = LocalTimeRule::ThisComputer();
    for (int year : {1995, 2024, 2060}) {
        EXPECT_EQ(rule.OffsetSecondsAt(UtcStamp(year, 1, 15, 12, 0)), z.januaryMinutes * 60)
            << year;
        EXPECT_EQ(rule.OffsetSecondsAt(UtcStamp(year, 7, 15, 12, 0)), z.julyMinutes * 60) << year;
    }

    // The UTC stamp of a wall-clock reading of 2024, in January or in July.
    const auto wall = [&z](int month, int day, int hour, int minute) {
        const int32_t minutes = month == 1 ? z.januaryMinutes : z.julyMinutes;
        return static_cast<uint32_t>(int64_t{UtcStamp(2024, month, day, hour, minute)} -
                                     minutes * 60);
    };
    ScriptedSource source({{6006, wall(7, 15, 17, 35), ""},
                           {6005, wall(7, 15, 8, 10), ""},
                           {6006, wall(7, 14, 17, 35), ""},
                           {6005, wall(1, 16, 8, 10), ""},
                           {6006, wall(1, 15, 17, 35), ""},
                           {6005, wall(1, 15, 8, 10), ""}});
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::ThisComputer(), history);
    ASSERT_TRUE(outcome.complete);
    const SessionListFill fill = CompleteSessions(history, DefaultVantorTexts(), ':');
    ASSERT_EQ(fill.rows.size(), 3u);
    const struct {
        const char *boot, *shutdown;
        int64_t runSeconds;
    } expected[] = {
        {"2024-07-15 08:10:00", "2024-07-15 17:35:00", 33900},
        // 180 days on the wall clock, less how far the clocks were put forward in between.
        {"2024-01-16 08:10:00", "2024-07-14 17:35:00",
         int64_t{180} * 86400 + 33900 - (z.julyMinutes - z.januaryMinutes) * 60},
        {"2024-01-15 08:10:00", "2024-01-15 17:35:00", 33900},
    };
    for (std::size_t i = 0; i < fill.rows.size(); ++i) {
        EXPECT_EQ(fill.rows[i].boot, expected[i].boot) << "row " << i;
        EXPECT_EQ(fill.rows[i].shutdown, expected[i].shutdown) << "row " << i;
        EXPECT_EQ(history[i].RunSeconds, expected[i].runSeconds) << "row " << i;
    }
}

/// Stamps of a log around changes of many zones: 1972, 2011, 2014, the winter of 2018, 2024
/// and 2106, each a random step of up to two hours after the one before.
inline std::vector<uint32_t> StampsAroundChanges() {
    std::mt19937 random(5);
    std::vector<uint32_t> stamps;
    for (const auto& [from, to] : {std::pair<uint32_t, uint32_t>{44582400, 76204800},
                                   {1293840000, 1325376000},
                                   {1412121600, 1414800000},
                                   {1538352000, 1551398400},
                                   {1704067200, 1735689600},
                                   {4273257600u, 4294967295u}}) {
        for (uint64_t s = from; s <= to;
             s += std::uniform_int_distribution<uint32_t>(1, 7200)(random)) {
            stamps.push_back(static_cast<uint32_t>(s));
        }
        stamps.push_back(to);
    }
    return stamps;
}

/// The span the rule remembers must never change an answer: every stamp of a log read newest
/// first, oldest first, or to and fro with jumps, gets from this computer's rule what the
/// platform says for it alone, in the zone the process runs in now.
inline void ExpectRememberedSpansAgreeWithThePlatform() {
    const std::vector<uint32_t> stamps = StampsAroundChanges();
    const std::vector<uint32_t> newestFirst(stamps.rbegin(), stamps.rend());
    // Runs of 40 stamps, every other one reversed, the runs in random order.
    std::vector<std::vector<uint32_t>> runs;
    for (std::size_t i = 0; i < stamps.size(); i += 40) {
        runs.emplace_back(stamps.begin() + i, stamps.begin() + std::min(i + 40, stamps.size()));
        if (runs.size() % 2 == 0) std::reverse(runs.back().begin(), runs.back().end());
    }
    std::shuffle(runs.begin(), runs.end(), std::mt19937(7));
    std::vector<uint32_t> toAndFro;
    for (const auto& run : runs) toAndFro.insert(toAndFro.end(), run.begin(), run.end());

    for (const auto* order : {&stamps, &newestFirst, &std::as_const(toAndFro)}) {
        LocalTimeRule rule = LocalTimeRule::ThisComputer();
        int wrong = 0;
        for (uint32_t s : *order) {
            int32_t expected = 0;
            ASSERT_TRUE(local_time_platform::ZoneOffsetAt(s, expected)) << s;
            const int32_t offset = rule.OffsetSecondsAt(s);
            if (offset != expected && ++wrong <= 3) {
                ADD_FAILURE() << "at " << s << ": " << offset << " instead of " << expected;
            }
        }
    }
}
