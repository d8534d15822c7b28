// The off time between sessions and the share of a log's span the computer was awake, as the
// list's rows and the summary give them.
#include "refresh/off_time.h"

#include <gtest/gtest.h>

#include <optional>

#include "history/time/date_time.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"

namespace {

TDateTime At(int day, int hour, int minute = 0) {
    return EncodeDateTime({2024, 3, day, hour, minute, 0});
}

TVantorData Session(TDateTime boot, TDateTime shutdown, int32_t bootOffset = 0,
                    int32_t shutdownOffset = 0) {
    TVantorData r;
    r.BootTime = boot;
    r.ShutdownTime = shutdown;
    r.BootOffsetSeconds = bootOffset;
    r.ShutdownOffsetSeconds = shutdownOffset;
    return r;
}

TEST(OffTime, RunsFromTheShutdownBeforeToTheBootInUtc) {
    const struct {
        const char* what;
        TVantorData newer, older;
        std::optional<int64_t> off;
    } cases[] = {
        {"an hour apart", Session(At(9, 11), At(9, 12)), Session(At(9, 9), At(9, 10)), 3600},
        {"back to back", Session(At(9, 10), At(9, 12)), Session(At(9, 9), At(9, 10)), 0},
        // The clocks read 02:00 and 03:30, but summer time began between them.
        {"across summer time", Session(At(31, 3, 30), 0, 7200),
         Session(At(31, 1), At(31, 2), 3600, 3600), 1800},
        {"newer without boot", Session(0, At(9, 12)), Session(At(9, 9), At(9, 10)), std::nullopt},
        {"older without shutdown", Session(At(9, 11), At(9, 12)), Session(At(9, 9), 0),
         std::nullopt},
        {"boot before that shutdown", Session(At(9, 9, 30), At(9, 12)),
         Session(At(9, 9), At(9, 10)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OffSeconds(c.newer, c.older), c.off);
    }
}

TEST(OffTime, RowsAndSummaryOfAListedHistory) {
    // Newest first: running since 14:00; an hour from 11:00; an hour from 09:00; a session lost
    // its shutdown before them.
    TSessionList history;
    history.append() = Session(At(9, 14), 0);
    history.append() = Session(At(9, 11), At(9, 12));
    history.append() = Session(At(9, 9), At(9, 10));
    history.append() = Session(At(8, 20), 0);
    const SessionListFill fill = CompleteSessions(history, DefaultVantorTexts(), ':');
    ASSERT_EQ(fill.rows.size(), 4u);
    EXPECT_EQ(fill.rows[0].offSeconds, 7200);
    EXPECT_EQ(fill.rows[1].offSeconds, 3600);
    EXPECT_EQ(fill.rows[2].offSeconds, std::nullopt);
    EXPECT_EQ(fill.rows[3].offSeconds, std::nullopt);
    const SummaryFigures f = ComputeSummary(history, fill.totalSeconds, DefaultVantorTexts());
    EXPECT_EQ(f.offSeconds, 10800);
    // Two hours awake from 20:00 the day before to the running session's boot at 14:00.
    ASSERT_TRUE(f.awakeShare);
    EXPECT_DOUBLE_EQ(*f.awakeShare, 2.0 / 18.0);
}

TEST(OffTime, AwakeShareOfTwoSessionsAnHourApartAndOfNone) {
    OffTimeTally twoHours;
    TVantorData newer = Session(At(9, 11), At(9, 12)), older = Session(At(9, 9), At(9, 10));
    newer.RunSeconds = older.RunSeconds = 3600;
    twoHours.Add(newer, OffSeconds(newer, older));
    twoHours.Add(older, std::nullopt);
    EXPECT_EQ(twoHours.OffSeconds(), 3600);
    ASSERT_TRUE(twoHours.AwakeShare());
    EXPECT_DOUBLE_EQ(*twoHours.AwakeShare(), 2.0 / 3.0);

    EXPECT_EQ(OffTimeTally().AwakeShare(), std::nullopt);
    OffTimeTally running;
    running.Add(Session(At(9, 14), 0), std::nullopt);
    EXPECT_EQ(running.AwakeShare(), std::nullopt);
    // Sessions that overlap where the clock moved count no more than the whole span.
    OffTimeTally overlap;
    TVantorData a = Session(At(9, 9), At(9, 11)), b = Session(At(9, 10), At(9, 12));
    a.RunSeconds = b.RunSeconds = 7200;
    overlap.Add(b, std::nullopt);
    overlap.Add(a, std::nullopt);
    EXPECT_EQ(overlap.AwakeShare(), 1.0);
}

}  // namespace
