// One Refresh from the records of a log to the rows, chart and figures.
#include "refresh/refresh_pipeline.h"

#include <gtest/gtest.h>

#include "shared/text_encoding.h"
#include "support/scripted_source.h"

namespace {

// The history is handed in by the caller because the tests look at the completed records as well
// as at the result made from them.
RefreshResult Refresh(std::vector<ScriptedSource::Entry> newestFirst, LocalTimeRule localTime,
                      TSessionList& history) {
    ScriptedSource source(std::move(newestFirst));
    // No column state is carried over from an earlier refresh: the default one is passed each
    // time.
    return RunRefresh(source, localTime, history, DefaultVantorTexts(), ':', UserColumnState{});
}

TEST(RunRefresh, AWorkingDayIsExactAtEveryOffset) {
    // 2024-03-09 08:10:00 and 17:35:00 UTC.
    constexpr uint32_t kBoot = 1709971800, kShutdown = kBoot + 9 * 3600 + 25 * 60;
    // Includes offsets that are not whole hours, 330, 345 and -210. The offset moves the printed
    // boot and shutdown alike and must cancel out of the run time.
    for (int32_t minutes : {0, 480, -300, 330, 345, -210}) {
        TSessionList history;
        const RefreshResult r = Refresh({{6006, kShutdown, ""}, {6005, kBoot, ""}},
                                        LocalTimeRule::Fixed(minutes), history);
        // ASSERT, because row 0 is read next.
        ASSERT_EQ(r.list.rows.size(), 1u);
        // 9 hours and 25 minutes: 32400 + 1500 seconds, to the second, although the times are kept
        // as fractions of a day.
        EXPECT_EQ(history[0].RunSeconds, 33900) << minutes;
        EXPECT_EQ(Cp936ToUtf8(r.list.rows[0].runTime), "9 时25 分") << minutes;
        EXPECT_EQ(r.list.totalSeconds, 33900) << minutes;
        ASSERT_EQ(r.chart.size(), 1u);
        EXPECT_DOUBLE_EQ(r.chart[0].hours, 33900.0 / 3600.0) << minutes;
    }
}

// The widest span that 32-bit stamps allow. A boot stamp of 0 counts here as a real moment, also
// at -300 minutes, where its local time is still in 1969.
TEST(RunRefresh, ASessionFrom1970To2106StaysWholeAndPositive) {
    for (int32_t minutes : {0, -300, 480}) {
        TSessionList history;
        const RefreshResult r = Refresh({{6006, UINT32_MAX, ""}, {6005, 0, ""}},
                                        LocalTimeRule::Fixed(minutes), history);
        ASSERT_EQ(r.list.rows.size(), 1u);
        // Above INT32_MAX, so any step that held the seconds in a signed 32-bit number would make
        // them negative.
        EXPECT_EQ(history[0].RunSeconds, 4294967295) << minutes;
        // 49710 days are 4294944000 seconds; the 23295 left over are 6 hours, 28 minutes and 15
        // seconds.
        EXPECT_EQ(Cp936ToUtf8(r.list.rows[0].runTime), "49710 天6 时28 分15 秒") << minutes;
        EXPECT_EQ(r.list.totalSeconds, 4294967295) << minutes;
        ASSERT_EQ(r.chart.size(), 1u);
        EXPECT_DOUBLE_EQ(r.chart[0].hours, 4294967295.0 / 3600.0) << minutes;
        // 4294967295 / 3600 is about 1193046.47, shown without its fraction. With a single session
        // the average below is the same number.
        EXPECT_EQ(Cp936ToUtf8(r.summary.captions[2]), "总计:1193046小时") << minutes;
        EXPECT_EQ(Cp936ToUtf8(r.summary.captions[3]), "平均:1193046(小时/次)") << minutes;
    }
}

TEST(FillRefresh, EachRowTellsItsAccountsSignedInTimes) {
    // 2024-03-09 08:10:00 UTC, two sessions of a day each, newest first.
    constexpr uint32_t kBoot = 1709971800, kDay = 86400;
    TSessionList history;
    // The later boot is appended first, which makes history[0] the newest record as the list
    // requires.
    for (const uint32_t boot : {kBoot + kDay, kBoot}) {
        TVantorData& r = history.append();
        r.BootTime = 45360.0 + (boot - kBoot) / double{kDay};
        r.ShutdownTime = r.BootTime + 0.5;
        r.End = SessionEnd::Shutdown;
    }
    history[0].Users = {{"alice", "tty1", ""}, {"bob", "pts/0", "10.0.0.2"}};
    // Only the newest record gets sign-ins, so the older row shows what a session without any
    // looks like.
    history[0].SignIns = {
        {"alice", {{kBoot + kDay, kBoot + kDay + 600}, {kBoot + kDay + 900, kBoot + kDay + 4200}}},
        {"bob", {}, true}};
    const RefreshFill fill =
        FillRefresh(history, LocalTimeRule::Fixed(0), DefaultVantorTexts(), ':', LogOrigin::Saved);
    ASSERT_EQ(fill.list.rows.size(), 2u);
    const std::vector<AccountSeconds>& newest = fill.list.rows[0].signedIn;
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].name, "alice");
    // The two stretches are added, 600 and 4200 - 900 = 3300; the 300 seconds between them do not
    // count.
    EXPECT_EQ(newest[0].seconds, 600 + 3300);
    EXPECT_FALSE(newest[0].unknown);
    EXPECT_EQ(newest[1].name, "bob");
    EXPECT_EQ(newest[1].seconds, 0);
    // The mark tells a sign-in of unknown length from one that lasted no time, since both have 0
    // seconds.
    EXPECT_TRUE(newest[1].unknown);
    EXPECT_TRUE(fill.list.rows[1].signedIn.empty());
}

}  // namespace
