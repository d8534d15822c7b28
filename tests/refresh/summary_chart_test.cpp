/*
 * Checks the summary figures and the run-time chart points computed from a session list. Small
 * builders make the sessions, newest first. The summary takes its total in seconds as an argument
 * and does not add up the sessions itself, while the chart reads the run seconds of each session.
 * Sessions built without run seconds therefore have to pass through CompleteSessions before the
 * two can agree.
 */
#include <gtest/gtest.h>

#include "history/time/date_time.h"
#include "refresh/chart_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "shared/text_encoding.h"

namespace {

TDateTime Local(int month, int day, int hour, int minute = 0) {
    return EncodeDateTime({2024, month, day, hour, minute});
}

// Keeps the order of the arguments, because append() hands back the new last element to assign to.
// Callers must pass the newest session first.
TSessionList History(std::initializer_list<TVantorData> newestFirst) {
    TSessionList h;
    for (const auto& r : newestFirst) h.append() = r;
    return h;
}

// A time of 0 stands for a boot or shutdown that is not known. RunSeconds is stored as given, so
// it can differ from the span between the two times.
TVantorData S(TDateTime boot, TDateTime shutdown, int64_t runSeconds = 0) {
    TVantorData r;
    r.BootTime = boot;
    r.ShutdownTime = shutdown;
    r.RunSeconds = runSeconds;
    return r;
}

// The captions come out in CP936, so they are converted to match the UTF-8 literals of the tests.
std::vector<std::string> Captions(const TSessionList& h, int64_t total) {
    std::vector<std::string> out;
    for (const auto& c : ComputeSummary(h, total, DefaultVantorTexts()).captions) {
        out.push_back(Cp936ToUtf8(c));
    }
    return out;
}

TEST(ComputeSummary, ThreeSessionsAndEdges) {
    const struct {
        const char* what;
        TSessionList history;
        // Independent of the sessions' own RunSeconds: the pair with 7199 has none, yet shows 1
        // hour in total. Hours are cut off, not rounded, and the average is too: 7199 s over two
        // gives 0, 7200 s gives 1.
        int64_t total;
        // Records, days, total, average. Days are the whole 24-hour spans between the oldest and
        // newest session, plus one: March 7 20:00 to March 10 08:00 is two and a half days, so 3,
        // and exactly three days gives 4. One session gives 1 however long it lasted.
        std::vector<std::string> captions;
    } cases[] = {
        {"three sessions, the newest still running",
         History({S(Local(3, 10, 8), 0), S(Local(3, 9, 9), Local(3, 9, 17, 30), 30600),
                  S(Local(3, 7, 20), Local(3, 7, 23), 10800)}),
         41400,
         {"记录数:3", "天数:3", "总计:11小时", "平均:3(小时/次)"}},
        {"empty", History({}), 0, {"记录数:0", "天数:0", "总计:0小时", "平均:0(小时/次)"}},
        {"one session",
         History({S(Local(3, 1, 8), Local(3, 5, 8))}),
         0,
         {"记录数:1", "天数:1", "总计:0小时", "平均:0(小时/次)"}},
        {"7199 over two",
         History({S(Local(3, 2, 8), 0), S(Local(3, 1, 8), 0)}),
         7199,
         {"记录数:2", "天数:2", "总计:1小时", "平均:0(小时/次)"}},
        {"7200 over two",
         History({S(Local(3, 2, 8), 0), S(Local(3, 1, 8), 0)}),
         7200,
         {"记录数:2", "天数:2", "总计:2小时", "平均:1(小时/次)"}},
        {"exactly three days",
         History({S(Local(3, 4, 8), 0), S(Local(3, 1, 8), 0)}),
         0,
         {"记录数:2", "天数:4", "总计:0小时", "平均:0(小时/次)"}},
        {"shutdown-only ends",
         History({S(0, Local(3, 20, 8)), S(0, Local(3, 1, 8))}),
         3599,
         {"记录数:2", "天数:20", "总计:0小时", "平均:0(小时/次)"}},
        {"1970 to 2106",
         History({S(EventTime(0, 0), EventTime(UINT32_MAX, 0), 4294967295)}),
         4294967295,
         {"记录数:1", "天数:1", "总计:1193046小时", "平均:1193046(小时/次)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Captions(c.history, c.total), c.captions) << c.what;
}

TEST(ComputeSummary, TipsGiveTheExactTotalAndAverage) {
    const struct {
        int32_t records;
        int64_t total;
        const char* totalTip;
        const char* averageTip;
    } cases[] = {
        // 34 sessions of 28 hours: the panes show 总计:28小时 and 平均:0(小时/次).
        // The total is truncated as the pane's; the average, a quotient, to the nearest minute.
        {34, 28 * 3600 + 13 * 60 + 59, "总计 28 小时 13 分", "平均 50 分/次"},
        {2, 7199, "总计 1 小时 59 分", "平均 1 小时 0 分/次"},
        {3, 3 * 3600 + 90, "总计 3 小时 1 分", "平均 1 小时 1 分/次"},
        {4, 4 * 89, "总计 5 分", "平均 1 分/次"},
        {1, 29, "总计 0 分", "平均 0 分/次"},
        {0, 0, "总计 0 分", "平均 0 分/次"},
    };
    for (const auto& c : cases) {
        // This overload takes the counts directly, so no session list is needed. Tips 2 and 3
        // belong to the total and the average; the first two stay empty.
        const SummaryFigures f =
            ComputeSummary(c.records, c.records, c.total, {}, DefaultVantorTexts());
        EXPECT_EQ(Cp936ToUtf8(f.tips[2]), c.totalTip) << c.total;
        EXPECT_EQ(Cp936ToUtf8(f.tips[3]), c.averageTip) << c.total;
        EXPECT_TRUE(f.tips[0].empty() && f.tips[1].empty());
    }
}

TEST(ComputeSummary, AverageDivisorDoesNotOverflow) {
    TSessionList h;
    for (int i = 0; i < 600000; ++i) h.append() = S(Local(3, 1, 8), 0);
    // 600000 records times 3600 is 2,160,000,000, just above the 32-bit signed limit of
    // 2,147,483,647, so the divisor has to be computed in 64 bits.
    const SummaryFigures f = ComputeSummary(h, int64_t{600000} * 3600 * 5, DefaultVantorTexts());
    EXPECT_EQ(f.averageHours, 5);
    EXPECT_EQ(f.totalHours, 3000000);
}

TEST(RunTimeChartPoints, OldestFirstOnlyBootedSessions) {
    // The second session has no boot time and gets no point. The third ran 3599 s although its
    // times are an hour apart, which shows that the height comes from RunSeconds.
    const TSessionList h =
        History({S(Local(3, 10, 8), 0, 0), S(0, Local(3, 9, 18), 0),
                 S(Local(3, 9, 7), Local(3, 9, 8), 3599), S(Local(3, 9, 6), 0, 86400),
                 S(Local(3, 7, 20), Local(3, 7, 21, 30), 5400)});
    const auto points = RunTimeChartPoints(h);
    ASSERT_EQ(points.size(), 4u);
    // Two sessions of March 9 keep a point each; nothing is merged by day.
    const char* labels[] = {"2024-03-07", "2024-03-09", "2024-03-09", "2024-03-10"};
    const double hours[] = {1.5, 24.0, 3599.0 / 3600.0, 0.0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].label, labels[i]);
        EXPECT_DOUBLE_EQ(points[i].hours, hours[i]);
    }
    EXPECT_TRUE(RunTimeChartPoints(History({})).empty());
    EXPECT_TRUE(RunTimeChartPoints(History({S(0, Local(3, 9, 18))})).empty());
}

// A session that ended unexpectedly with a last-alive time counts its run time everywhere the
// clean ones do; one without that time counts nowhere.
TEST(RunTimeFigures, CountALastAliveTime) {
    TVantorData lastAlive = S(Local(3, 9, 8), Local(3, 9, 12));
    lastAlive.End = SessionEnd::Unexpected;
    lastAlive.ShutdownIsLastAlive = true;
    // With no end time it adds no seconds, but it still counts as a record and keeps a bar of
    // height 0.
    TVantorData noTime = S(Local(3, 8, 8), 0);
    noTime.End = SessionEnd::Unexpected;
    TVantorData clean = S(Local(3, 7, 8), Local(3, 7, 10));
    clean.End = SessionEnd::Shutdown;
    TSessionList h = History({S(Local(3, 10, 8), 0), lastAlive, noTime, clean});
    // Must run before the chart points are taken: the sessions start with RunSeconds 0, and this
    // call fills them in. The last-alive session gives 4 hours and the clean one 2, so the total
    // is 6, and over 4 records the average is cut to 1.
    const int64_t total = CompleteSessions(h, DefaultVantorTexts(), ':').totalSeconds;
    EXPECT_EQ(total, 6 * 3600);
    EXPECT_EQ(Captions(h, total),
              (std::vector<std::string>{"记录数:4", "天数:4", "总计:6小时", "平均:1(小时/次)"}));
    const auto points = RunTimeChartPoints(h);
    ASSERT_EQ(points.size(), 4u);
    const double hours[] = {2.0, 0.0, 4.0, 0.0};
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_DOUBLE_EQ(points[i].hours, hours[i]);
}

}  // namespace
