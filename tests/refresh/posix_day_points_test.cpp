// Sessions split at local midnight, under TZ values set in the process: the C library's zone
// rules give the days of 23 and 25 hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/time/civil_date.h"
#include "history/time/date_time.h"
#include "refresh/day_points.h"
#include "refresh/refresh_pipeline.h"
#include "refresh/session_rows.h"
#include "shared/text_encoding.h"
#include "support/problem_text_checks.h"
#include "support/scoped_time_zone.h"

namespace {

// Berlin is an hour ahead of UTC in winter and two in summer, and changes its clocks at 01:00 UTC.
// So each local midnight there comes exactly once, and only the length of the day varies.
constexpr char kZone[] = "Europe/Berlin";

// One session as a case writes it, filled by position: two stamps are enough for a clean shutdown,
// and the later fields are given only where a case needs them.
struct Span {
    uint32_t boot = 0, shutdown = 0;  ///< UTC stamps; 0 for none
    // The default is a clean shutdown, so a case whose shutdown is 0 has to name its own end,
    // Unexpected or Running.
    SessionEnd end = SessionEnd::Shutdown;
    std::optional<ClockChanges> clock = std::nullopt;
};

/// One change of the clock, from one UTC stamp to another, as the scan keeps it.
ClockChanges ChangedClock(uint32_t oldTime, uint32_t newTime) {
    // Ticks per second. The type matters: with int64_t the product of a 32-bit stamp and
    // 10,000,000, about 1.7e16 for 2024, is taken in 64 bits and does not wrap.
    constexpr int64_t kTicks = 10'000'000;
    // Filled by position. A single change is the oldest and the newest at once, so its new time
    // stands twice and the time between changes is 0. The last field is the shift, new less old;
    // newTime is widened before the subtraction so that a clock set back gives a negative shift
    // instead of a wrapped one.
    return {1,
            oldTime * kTicks,
            newTime * kTicks,
            newTime * kTicks,
            0,
            (int64_t{newTime} - oldTime) * kTicks};
}

/// A history newest first, as a scan of this computer's zone leaves it, completed.
TSessionList History(const std::vector<Span>& newestFirst) {
    // Reads the zone of the process, so the calling test must have its ScopedTimeZone in place
    // before it comes here.
    LocalTimeRule rule = LocalTimeRule::ThisComputer();
    TSessionList history;
    for (const Span& s : newestFirst) {
        TVantorData& r = history.append();
        // A stamp of 0 leaves the record's own boot time and offset untouched, which is how a
        // missing event looks to the code under test.
        if (s.boot != 0) {
            // The offset is looked up at this stamp, not once for the session. A boot on
            // 2024-03-30 22:00 in Berlin gets 3600 and its shutdown on 2024-04-01 02:00 gets 7200;
            // with one offset for both, the run would come out an hour wrong.
            r.BootOffsetSeconds = rule.OffsetSecondsAt(s.boot);
            r.BootTime = StampToLocal(s.boot, r.BootOffsetSeconds);
        }
        if (s.shutdown != 0) {
            r.ShutdownOffsetSeconds = rule.OffsetSecondsAt(s.shutdown);
            r.ShutdownTime = StampToLocal(s.shutdown, r.ShutdownOffsetSeconds);
        }
        r.End = s.end;
        r.Clock = s.clock;
    }
    // Completion works out each record's run time and settles its end, so DayPoints is handed the
    // records in the state a refresh would leave them. It has to follow the loop, since what a
    // record means depends on its place in the list.
    CompleteSessions(history, DefaultVantorTexts(), ':');
    return history;
}

// A DayPoint in a form that can be written and read in a test: the printed label stands in for the
// day number, and for a week or a month it is the label of the whole group.
struct Day {
    std::string date;
    int64_t seconds;
    // Set when some running time of unknown length touches the day. Seconds may still be above 0
    // then: they hold the part that is known.
    bool unknown = false;
    // Compares all three fields, so a single EXPECT_EQ on two vectors checks dates, seconds,
    // marks, their order and their number.
    bool operator==(const Day&) const = default;
};

// GoogleTest finds this through the namespace of Day and prints a failed case as "2024-03-05 7200
// unknown" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Day& d) {
    return out << d.date << ' ' << d.seconds << (d.unknown ? " unknown" : "");
}

// The period must be the one the points were grouped by, since it picks the form of the label: the
// same group would read 2024-03-04 as a week and 2024-03 as a month.
std::vector<Day> Printed(const std::vector<DayPoint>& points, ChartPeriod period) {
    std::vector<Day> days;
    for (const DayPoint& p : points) {
        days.push_back({PeriodLabel(p.day, period), p.seconds, p.unknown});
    }
    return days;
}

// The whole path from stamps to printed days in one call. The zone rule is made twice, in History
// and here, and both must see the same TZ value.
std::vector<Day> DaysOf(const std::vector<Span>& newestFirst) {
    return Printed(DayPoints(History(newestFirst), LocalTimeRule::ThisComputer()),
                   ChartPeriod::Day);
}

// Seconds in an hour, as int64_t so that sums such as 4 * 24 * H are of the type that Day holds.
constexpr int64_t H = 3600;

TEST(DayPoints, SplitsSessionsAtLocalMidnight) {
    // Has to come before the first Wall, which turns a local date and time into a UTC stamp by the
    // zone in force at that moment.
    ScopedTimeZone tz(kZone);
    // The expected days of a session from 01-10 12:00 to 01-31 06:00: 12 hours, then 20 full days,
    // then 6 hours, 22 entries in all.
    std::vector<Day> threeWeeks = {{"2024-01-10", 12 * H}};
    // The day runs from 11 to 30, so it has two digits throughout and needs no zero in front.
    for (int d = 11; d <= 30; ++d) threeWeeks.push_back({"2024-01-" + std::to_string(d), 24 * H});
    threeWeeks.push_back({"2024-01-31", 6 * H});
    // Some results that are easy to misjudge. A session ending at 00:00 adds no entry for the day
    // that starts there. After an unexpected end the unknown time reaches to the next boot: one at
    // 09:00 marks that day too, one at 00:00 does not. On 2024-10-27 the hour from 02:00 to 03:00
    // runs twice, so 01:00 to 04:00 makes four hours.
    const struct {
        const char* what;
        std::vector<Span> newestFirst;
        std::vector<Day> days;
    } cases[] = {
        {"within a day",
         {{Wall(2024, 3, 5, 8, 10), Wall(2024, 3, 5, 17, 49)}},
         {{"2024-03-05", 9 * H + 39 * 60}}},
        {"across midnight",
         {{Wall(2024, 3, 5, 22), Wall(2024, 3, 6, 1, 30)}},
         {{"2024-03-05", 2 * H}, {"2024-03-06", H + 30 * 60}}},
        {"ending at midnight",
         {{Wall(2024, 3, 5, 22), Wall(2024, 3, 6, 0)}},
         {{"2024-03-05", 2 * H}}},
        {"three weeks", {{Wall(2024, 1, 10, 12), Wall(2024, 1, 31, 6)}}, threeWeeks},
        {"a day of no use between two",
         {{Wall(2024, 3, 7, 9), Wall(2024, 3, 7, 10)}, {Wall(2024, 3, 5, 9), Wall(2024, 3, 5, 11)}},
         {{"2024-03-05", 2 * H}, {"2024-03-06", 0}, {"2024-03-07", H}}},
        {"sleep ends a session, the wake starts the next",
         {{Wall(2024, 3, 5, 14), Wall(2024, 3, 5, 15)},
          {Wall(2024, 3, 5, 9), Wall(2024, 3, 5, 12), SessionEnd::Sleep}},
         {{"2024-03-05", 4 * H}}},
        // From its boot to the next boot nothing tells how long it ran.
        {"an unexpected end without a known end",
         {{Wall(2024, 3, 7, 9), Wall(2024, 3, 7, 10)},
          {Wall(2024, 3, 5, 20), 0, SessionEnd::Unexpected}},
         {{"2024-03-05", 0, true}, {"2024-03-06", 0, true}, {"2024-03-07", H, true}}},
        {"the next boot at midnight",
         {{Wall(2024, 3, 7, 0), Wall(2024, 3, 7, 1)},
          {Wall(2024, 3, 5, 20), 0, SessionEnd::Unexpected}},
         {{"2024-03-05", 0, true}, {"2024-03-06", 0, true}, {"2024-03-07", H}}},
        {"the running session",
         {{Wall(2024, 3, 5, 9), 0, SessionEnd::Running}},
         {{"2024-03-05", 0, true}}},
        {"a shutdown earlier than its boot",
         {{Wall(2015, 8, 8, 18, 9), Wall(2015, 8, 8, 9, 14)}},
         {{"2015-08-08", 0, true}}},
        // 2024-03-31 has 23 hours in Berlin, 2024-10-27 has 25.
        {"into summer time",
         {{Wall(2024, 3, 30, 22), Wall(2024, 4, 1, 2)}},
         {{"2024-03-30", 2 * H}, {"2024-03-31", 23 * H}, {"2024-04-01", 2 * H}}},
        {"into winter time",
         {{Wall(2024, 10, 26, 22), Wall(2024, 10, 28, 2)}},
         {{"2024-10-26", 2 * H}, {"2024-10-27", 25 * H}, {"2024-10-28", 2 * H}}},
        {"over the hour that repeats",
         {{Wall(2024, 10, 27, 1), Wall(2024, 10, 27, 4)}},
         {{"2024-10-27", 4 * H}}},
    };
    // EXPECT rather than ASSERT, so one failing case does not keep the later ones from running,
    // and its name goes into the message.
    for (const auto& c : cases) EXPECT_EQ(DaysOf(c.newestFirst), c.days) << c.what;
}

TEST(DayPoints, AJumpOfTheClockFillsNoDay) {
    ScopedTimeZone tz(kZone);
    // Two minutes before midnight and two after it, so the awake time before the jump already
    // falls on two days.
    const uint32_t boot = Wall(2024, 3, 5, 23, 58), jumpedFrom = Wall(2024, 3, 6, 0, 2);
    const uint32_t jumpedTo = Wall(2024, 9, 17, 8, 0);
    // A virtual machine restored from a snapshot: four minutes awake, 196 days by its clock.
    const std::vector<Day> days =
        DaysOf({{boot, jumpedTo + 120, SessionEnd::Shutdown, ChangedClock(jumpedFrom, jumpedTo)}});
    // Both ends count: 27 days of March, 30, 31, 30, 31 and 31 for April to August, and 17 of
    // September make 197. ASSERT, because the lines below index into the vector.
    ASSERT_EQ(days.size(), 197u);
    // From 23:58 to midnight; the next day holds midnight to 00:02, where the old clock stopped.
    EXPECT_EQ(days.front(), (Day{"2024-03-05", 120}));
    EXPECT_EQ(days[1], (Day{"2024-03-06", 120}));
    // From 08:00, the time the clock jumped to, up to the shutdown two minutes later. The stretch
    // between the old and the new time belongs to no session.
    EXPECT_EQ(days.back(), (Day{"2024-09-17", 120}));
    // Covers the 194 days the clock skipped: the first two and the last have their own checks
    // above. They are still listed, with 0 seconds, as the days carry on without a gap.
    for (std::size_t i = 2; i + 1 < days.size(); ++i) EXPECT_EQ(days[i].seconds, 0) << i;
}

TEST(DayPoints, SplitsAtMidnightWhereTheClocksChangeAtMidnight) {
    // Santiago de Chile changes its clocks at midnight: on 2024-04-07 00:00 they went back to
    // 04-06 23:00, so 04-06 had 25 hours; on 2024-09-08 00:00 forward to 01:00, so 09-08 had 23.
    ScopedTimeZone tz("America/Santiago");
    // At 22:00 on 04-06 two hours are left by the clock, and the repeated hour from 23:00 makes
    // them three. On 09-08 the day starts at 01:00, so running until 03:00 gives two hours, not
    // three. In the later cases 04-06 from 01:00 has 23 hours by the clock and 24 in truth.
    const struct {
        const char* what;
        std::vector<Span> newestFirst;
        std::vector<Day> days;
    } cases[] = {
        {"back at midnight",
         {{Wall(2024, 4, 6, 22), Wall(2024, 4, 7, 2)}},
         {{"2024-04-06", 3 * H}, {"2024-04-07", 2 * H}}},
        {"forward at midnight, which never came",
         {{Wall(2024, 9, 7, 22), Wall(2024, 9, 8, 3)}},
         {{"2024-09-07", 2 * H}, {"2024-09-08", 2 * H}}},
        {"a whole day of 23 hours",
         {{Wall(2024, 9, 7, 12), Wall(2024, 9, 9, 12)}},
         {{"2024-09-07", 12 * H}, {"2024-09-08", 23 * H}, {"2024-09-09", 12 * H}}},
        // The day before's session looks its midnight up first; the days after are walked from it.
        {"a session the day before the 25 hours",
         {{Wall(2024, 4, 6, 1), Wall(2024, 4, 8, 12)},
          {Wall(2024, 4, 5, 20), Wall(2024, 4, 5, 21)}},
         {{"2024-04-05", H},
          {"2024-04-06", 24 * H},
          {"2024-04-07", 24 * H},
          {"2024-04-08", 12 * H}}},
        {"a session the day before the 23 hours",
         {{Wall(2024, 9, 7, 1), Wall(2024, 9, 9, 12)},
          {Wall(2024, 9, 6, 20), Wall(2024, 9, 6, 21)}},
         {{"2024-09-06", H},
          {"2024-09-07", 23 * H},
          {"2024-09-08", 23 * H},
          {"2024-09-09", 12 * H}}},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysOf(c.newestFirst), c.days) << c.what;
}

// The zone string is in POSIX form: four hours behind UTC in standard time, three in daylight
// time, which starts on the first Sunday of September at 00:00 and ends on the first Sunday of
// April at 01:00. The midnight that opens 2024-04-07 therefore falls at 03:00 UTC and again at
// 04:00 UTC.
TEST(DayPoints, AMidnightThatRepeatsIsTakenAtTheOffsetOfTheDayBefore) {
    // Daylight saving ends at 01:00 on 2024-04-07, back to 00:00: that midnight comes twice, and
    // the day before ends at the first.
    ScopedTimeZone tz("XST4XDT3,M9.1.0/0,M4.1.0/1");
    // The two sessions overlap on purpose: the newer one lies inside the older, so 04-06 gets 24
    // hours from one and one hour from the other.
    TSessionList history = History({{Wall(2024, 4, 6, 12), Wall(2024, 4, 6, 13)},
                                    {Wall(2024, 4, 5, 12), Wall(2024, 4, 8, 12)}});
    // A record whose boot offset disagrees with the zone, as a log read at another offset has,
    // finds the second midnight first.
    TVantorData& odd = history[0];
    // The UTC instant has to be taken before the offset is changed below, because it is worked out
    // from the boot time and offset together.
    const int64_t boot = UnixSeconds(odd.BootTime, odd.BootOffsetSeconds);
    // Turns the daylight offset of -10800 into -14400, the standard one. At that offset the
    // midnight after 04-06 is the second, at 04:00 UTC.
    odd.BootOffsetSeconds -= 3600;
    // Writes the same instant at the new offset, 11:00 instead of 12:00, so that only the offset
    // disagrees with the zone and the run time still holds.
    odd.BootTime = StampToLocal(static_cast<uint32_t>(boot), odd.BootOffsetSeconds);
    // The 25 hours of 04-07 run from the first midnight, 03:00 UTC, to 04:00 UTC the next day. If
    // the second midnight were taken, an hour would move from 04-07 to 04-06.
    EXPECT_EQ(Printed(DayPoints(history, LocalTimeRule::ThisComputer()), ChartPeriod::Day),
              (std::vector<Day>{{"2024-04-05", 12 * H},
                                {"2024-04-06", 25 * H},
                                {"2024-04-07", 25 * H},
                                {"2024-04-08", 12 * H}}));
}

TEST(DayPoints, GroupsByWeekFromMondayAndByMonth) {
    ScopedTimeZone tz(kZone);
    // Wednesday 2024-01-31 12:00 to Monday 2024-02-05 06:00, and an unknown end on 2024-03-01.
    const std::vector<DayPoint> days =
        DayPoints(History({{Wall(2024, 3, 4, 9), Wall(2024, 3, 4, 10)},
                           {Wall(2024, 3, 1, 20), 0, SessionEnd::Unexpected},
                           {Wall(2024, 1, 31, 12), Wall(2024, 2, 5, 6)}}),
                  LocalTimeRule::ThisComputer());
    // The first week has 12 hours of Wednesday and four full days up to Sunday. Weeks without use
    // stay in the result with 0. The unknown run from 03-01 20:00 lasts until the boot on 03-04 at
    // 09:00, so it marks the week of 02-26 and the one after it, but as months it marks March
    // alone.
    const struct {
        ChartPeriod period;
        std::vector<Day> groups;
    } cases[] = {
        {ChartPeriod::Week,
         {{"2024-01-29", 12 * H + 4 * 24 * H},
          {"2024-02-05", 6 * H},
          {"2024-02-12", 0},
          {"2024-02-19", 0},
          {"2024-02-26", 0, true},
          {"2024-03-04", H, true}}},
        {ChartPeriod::Month,
         {{"2024-01", 12 * H}, {"2024-02", 4 * 24 * H + 6 * H}, {"2024-03", H, true}}},
    };
    // The days are split once and grouped anew for each period, so both groupings start from the
    // same input.
    for (const auto& c : cases) {
        EXPECT_EQ(Printed(GroupDays(days, c.period), c.period), c.groups)
            << static_cast<int>(c.period);
    }
    // A week whose one unknown day is its Wednesday, known days before and after it.
    const std::vector<DayPoint> midWeek =
        DayPoints(History({{Wall(2024, 3, 8, 9), Wall(2024, 3, 8, 10)},
                           {Wall(2024, 3, 6, 23), Wall(2024, 3, 7, 1)},
                           {Wall(2024, 3, 6, 20), 0, SessionEnd::Unexpected},
                           {Wall(2024, 3, 4, 9), Wall(2024, 3, 4, 10)}}),
                  LocalTimeRule::ThisComputer());
    // One hour on Monday, two from Wednesday 23:00 to Thursday 01:00 and one on Friday give four.
    // The unknown stretch on Wednesday, 20:00 to 23:00, marks the group although the days around
    // it are fully known.
    EXPECT_EQ(Printed(GroupDays(midWeek, ChartPeriod::Week), ChartPeriod::Week),
              (std::vector<Day>{{"2024-03-04", 4 * H, true}}));
}

TEST(PeriodChartPoints, TipsNameTheDateAndTheTimeInHoursAndMinutes) {
    // The first field is a day number counted from 1970-01-01; 19787 is 2024-03-05, a Tuesday, so
    // all five fall into one week and one month. The 59 seconds of the first day show that the tip
    // cuts seconds off and does not round up to 40 minutes.
    const std::vector<DayPoint> days = {{19787, 9 * H + 39 * 60 + 59},
                                        {19788, 50 * 60},
                                        {19789, 0},
                                        {19790, 0, true},
                                        {19791, 3 * H + 10 * 60, true}};
    const std::vector<ChartPoint> points =
        PeriodChartPoints(days, ChartPeriod::Day, DefaultVantorTexts());
    // Matched to the days by position. A day under an hour leaves out the hours, and an unknown
    // day with no known time gives no figure at all.
    const char* tips[] = {"2024-03-05 9 时39 分", "2024-03-06 50 分", "2024-03-07 0 分",
                          "2024-03-08 时长未知", "2024-03-09 3 时10 分，另有时长未知的运行"};
    // ASSERT, since the loop below indexes both arrays by the same number.
    ASSERT_EQ(points.size(), std::size(tips));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Tips are in code page 936 while the literals here are UTF-8, so the tip is converted
        // before it is compared.
        EXPECT_EQ(Cp936ToUtf8(points[i].tip), tips[i]);
        // The first ten characters are the date, which is plain ASCII, so cutting by bytes cannot
        // split a character.
        EXPECT_EQ(points[i].label, Cp936ToUtf8(points[i].tip).substr(0, 10));
        EXPECT_EQ(points[i].unknown, days[i].unknown);
        // The chart's value keeps the seconds that the tip drops: 35999 seconds are 35999 / 3600.0
        // hours.
        EXPECT_DOUBLE_EQ(points[i].hours, days[i].seconds / 3600.0);
    }
    const std::vector<ChartPoint> week =
        PeriodChartPoints(days, ChartPeriod::Week, DefaultVantorTexts());
    ASSERT_EQ(week.size(), 1u);
    // The sum is made first and cut to minutes after: 9:39:59, 0:50:00 and 3:10:00 give 13:39:59.
    // The group takes the mark from 03-08 and 03-09.
    EXPECT_EQ(Cp936ToUtf8(week[0].tip), "2024-03-04 起一周 13 时39 分，另有时长未知的运行");
    const std::vector<ChartPoint> month =
        PeriodChartPoints(days, ChartPeriod::Month, DefaultVantorTexts());
    ASSERT_EQ(month.size(), 1u);
    EXPECT_EQ(Cp936ToUtf8(month[0].tip), "2024-03 13 时39 分，另有时长未知的运行");
}

// The demo log against a split made here with the C library's midnights: one entry per calendar
// day from its first boot to its running session, each the sum of what every session gave it, and
// the day of its unexpected end marked.
TEST(DayPoints, TheDemoLogAgreesWithAnIndependentSplit) {
    ScopedTimeZone tz(kZone);
    ReadProblem problem;
    const std::unique_ptr<EventSource> source =
        OpenLogFile(VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp", problem);
    // On failure the message carries the problem that OpenLogFile was given to fill in.
    ASSERT_TRUE(source) << problem;
    TSessionList history;
    // Fills history and returns the days made from it, so the check below can start from the very
    // records the pipeline used.
    const RefreshResult r = RunRefresh(*source, LocalTimeRule::ThisComputer(), history,
                                       DefaultVantorTexts(), ':', UserColumnState{});
    // The loop and the last two checks read the first and last day, which an empty result would
    // not have.
    ASSERT_FALSE(r.days.empty());

    // A session in UTC seconds, the end not included, so that two intervals meeting at a midnight
    // share no second.
    struct Interval {
        int64_t from, to;
    };
    std::vector<Interval> sessions;
    int64_t total = 0;
    for (const TVantorData& record : history) {
        // A running session or one without a known end has no run time and adds no seconds; its
        // day is checked through the unknown mark instead.
        if (record.RunSeconds <= 0) continue;
        // BootTime is local time in days, with 1970-01-01 at 25569. The difference times 86400
        // gives local seconds since then, and taking the offset off gives UTC. It is rounded
        // because a fraction of a day in a double seldom hits a whole second exactly.
        const int64_t boot =
            std::llround((record.BootTime - 25569.0) * 86400) - record.BootOffsetSeconds;
        sessions.push_back({boot, boot + record.RunSeconds});
        total += record.RunSeconds;
    }
    int64_t sum = 0;
    for (std::size_t i = 0; i < r.days.size(); ++i) {
        const DayPoint& day = r.days[i];
        // Each entry must be one day after the last, which rules out gaps and repeated days.
        EXPECT_EQ(day.day, r.days[0].day + static_cast<int64_t>(i));
        const CivilDate date = CivilFromDays(day.day);
        const CivilDate next = CivilFromDays(day.day + 1);
        const int64_t from = Wall(date.year, date.month, date.day, 0);
        // The next midnight is looked up through the calendar, not taken as 86400 seconds later,
        // so a month's end and a day of 23 or 25 hours come out right.
        const int64_t to = Wall(next.year, next.month, next.day, 0);
        int64_t expected = 0;
        for (const Interval& s : sessions) {
            // The part of the session inside the day: the earlier end less the later start. A
            // session wholly outside gives a negative difference, which the max turns into 0.
            expected += std::max<int64_t>(0, std::min(s.to, to) - std::max(s.from, from));
        }
        const std::string label = PeriodLabel(day.day, ChartPeriod::Day);
        EXPECT_EQ(day.seconds, expected) << label;
        // 03-13 ended unexpectedly before its second boot; 03-22 is still running.
        EXPECT_EQ(day.unknown, label == "2024-03-13" || label == "2024-03-22") << label;
        sum += day.seconds;
    }
    // The days together hold exactly the run time of all sessions. The check for each day alone
    // would not notice time that fell outside the first and last day.
    EXPECT_EQ(sum, total);
    EXPECT_EQ(PeriodLabel(r.days.front().day, ChartPeriod::Day), "2024-03-04");
    EXPECT_EQ(PeriodLabel(r.days.back().day, ChartPeriod::Day), "2024-03-22");
}

}  // namespace
