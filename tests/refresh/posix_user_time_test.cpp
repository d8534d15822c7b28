// Each account's signed-in time split at local midnight, under TZ values set in the process: the
// C library's zone rules give the days of 23 and 25 hours.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/time/date_time.h"
#include "refresh/awake_stretches.h"
#include "refresh/day_points.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"
#include "shared/text_encoding.h"
#include "support/scoped_time_zone.h"

namespace {

constexpr char kZone[] = "Europe/Berlin";
// Seconds in an hour, in the 64-bit type the tips take their time in.
constexpr int64_t H = 3600;

/// A session from boot to end (UTC stamps, 0 for none) with these accounts' sign-ins.
TVantorData Session(uint32_t boot, uint32_t end, std::vector<AccountSignIns> signIns) {
    // Made on each call from the process's zone, so the test must set TZ before it builds its
    // sessions.
    LocalTimeRule rule = LocalTimeRule::ThisComputer();
    TVantorData r;
    if (boot != 0) {
        // Looked up at the boot itself; the end below gets its own offset. In the case of the
        // 23-hour day the two differ by an hour.
        r.BootOffsetSeconds = rule.OffsetSecondsAt(boot);
        r.BootTime = StampToLocal(boot, r.BootOffsetSeconds);
    }
    if (end != 0) {
        r.ShutdownOffsetSeconds = rule.OffsetSecondsAt(end);
        r.ShutdownTime = StampToLocal(end, r.ShutdownOffsetSeconds);
    }
    // The record does not go through CompleteSessions, so its end and run time keep their
    // defaults. These tests rest on the boot and shutdown times and the sign-ins alone.
    r.SignIns = std::move(signIns);
    return r;
}

/// "date name seconds[?]" of each account with time or an unknown part on each day.
std::vector<std::string> Printed(const UserTimes& times, const std::vector<UserDayPoint>& days,
                                 ChartPeriod period) {
    // Flat text lines let a case state its whole expected result as a list of strings, in the
    // order of days first and of accounts within a day.
    std::vector<std::string> out;
    for (const UserDayPoint& d : days) {
        // A day's seconds and unknown marks are parallel to times.accounts: the same index means
        // the same account in all three.
        for (std::size_t a = 0; a < times.accounts.size(); ++a) {
            // Drops an account that has nothing on the day, so a day without any sign-in leaves no
            // line here even though it is present in the days. An unknown part with 0 seconds
            // still prints, as "alice 0?".
            if (d.seconds[a] == 0 && !d.unknown[a]) continue;
            out.push_back(PeriodLabel(d.day, period) + ' ' + times.accounts[a].name + ' ' +
                          std::to_string(d.seconds[a]) + (d.unknown[a] ? "?" : ""));
        }
    }
    return out;
}

UserTimes TimesOf(const std::vector<TVantorData>& sessions) {
    // The tally gathers across sessions, so one object takes them all and Result is asked for
    // once, after the last Add.
    UserTally tally(LocalTimeRule::ThisComputer());
    for (const TVantorData& s : sessions) tally.Add(s);
    return tally.Result();
}

TEST(UserTally, SplitsEachAccountsTimeAtLocalMidnight) {
    ScopedTimeZone tz(kZone);
    // Accounts come out by name, alice before bob, though the first case gives bob first, and days
    // come out oldest first although sessions go in newest first. 82800 is 23 hours and 90000 is
    // 25. In the last case the third field marks a sign-in of unknown length: it marks both days
    // from 20:00 to 02:00, while the known hour stays on the first.
    const struct {
        const char* what;
        std::vector<TVantorData> sessions;
        std::vector<std::string> days;
    } cases[] = {
        {"within a day",
         {Session(Wall(2024, 3, 5, 8), Wall(2024, 3, 5, 18),
                  {{"bob", {{Wall(2024, 3, 5, 9), Wall(2024, 3, 5, 9, 30)}}},
                   {"alice", {{Wall(2024, 3, 5, 8, 5), Wall(2024, 3, 5, 10, 5)}}}})},
         {"2024-03-05 alice 7200", "2024-03-05 bob 1800"}},
        {"across midnight",
         {Session(Wall(2024, 3, 5, 20), Wall(2024, 3, 6, 2),
                  {{"alice", {{Wall(2024, 3, 5, 22), Wall(2024, 3, 6, 1, 30)}}}})},
         {"2024-03-05 alice 7200", "2024-03-06 alice 5400"}},
        // 2024-03-31 has 23 hours in Berlin, 2024-10-27 has 25.
        {"a day of 23 hours",
         {Session(Wall(2024, 3, 30, 20), Wall(2024, 4, 1, 2),
                  {{"alice", {{Wall(2024, 3, 30, 22), Wall(2024, 4, 1, 1)}}}})},
         {"2024-03-30 alice 7200", "2024-03-31 alice 82800", "2024-04-01 alice 3600"}},
        {"a day of 25 hours",
         {Session(Wall(2024, 10, 26, 20), Wall(2024, 10, 28, 2),
                  {{"alice", {{Wall(2024, 10, 26, 23), Wall(2024, 10, 28, 0)}}}})},
         {"2024-10-26 alice 3600", "2024-10-27 alice 90000"}},
        {"two sessions a day apart: a day of none between",
         {Session(Wall(2024, 3, 7, 8), Wall(2024, 3, 7, 18),
                  {{"bob", {{Wall(2024, 3, 7, 9), Wall(2024, 3, 7, 10)}}}}),
          Session(Wall(2024, 3, 5, 8), Wall(2024, 3, 5, 18),
                  {{"alice", {{Wall(2024, 3, 5, 9), Wall(2024, 3, 5, 10)}}}})},
         {"2024-03-05 alice 3600", "2024-03-07 bob 3600"}},
        {"a sign-in of unknown length marks its session's days",
         {Session(Wall(2024, 3, 5, 20), Wall(2024, 3, 6, 2),
                  {{"alice", {{Wall(2024, 3, 5, 21), Wall(2024, 3, 5, 22)}}, true}})},
         {"2024-03-05 alice 3600?", "2024-03-06 alice 0?"}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure in this pass of the loop.
        SCOPED_TRACE(c.what);
        const UserTimes times = TimesOf(c.sessions);
        EXPECT_EQ(Printed(times, times.days, ChartPeriod::Day), c.days);
    }
}

TEST(UserTally, SumsEachAccountsTotalDaysAndFirstAndLastSignIn) {
    ScopedTimeZone tz(kZone);
    // One moment in winter and one in summer, so that the offsets kept with the first and the last
    // sign-in have to differ.
    const uint32_t first = Wall(2024, 1, 15, 9), last = Wall(2024, 7, 1, 8);
    // Given newest first. Alice has two short stretches in July and one of a full day in January;
    // bob has no stretch at all, only the mark of an unknown length.
    const UserTimes times =
        TimesOf({Session(Wall(2024, 7, 1, 7), Wall(2024, 7, 1, 12),
                         {{"alice", {{last, last + 600}, {last + 3600, last + 4200}}}}),
                 Session(Wall(2024, 1, 15, 8), Wall(2024, 1, 16, 12),
                         {{"alice", {{first, first + 86400}}}, {"bob", {}, true}})});
    ASSERT_EQ(times.accounts.size(), 2u);
    const AccountTime& alice = times.accounts[0];
    EXPECT_EQ(alice.name, "alice");
    // 86400 from January and twice 600 from July.
    EXPECT_EQ(alice.seconds, 86400 + 1200);
    // The 24 hours from 09:00 on 01-15 reach into 01-16, which makes two days; the two stretches
    // of 07-01 share one day.
    EXPECT_EQ(alice.daysUsed, 3);
    EXPECT_EQ(alice.first, first);
    // The start of the latest sign-in, not its end, which is 600 seconds later.
    EXPECT_EQ(alice.last, last + 3600);
    EXPECT_EQ(alice.firstOffset, 3600);  // winter time
    EXPECT_EQ(alice.lastOffset, 7200);   // summer time
    const AccountTime& bob = times.accounts[1];
    EXPECT_EQ(bob.name, "bob");
    EXPECT_EQ(bob.seconds, 0);
    // An unknown length alone gives an account no day of use and no first sign-in, yet the account
    // is listed.
    EXPECT_EQ(bob.daysUsed, 0);
    EXPECT_EQ(bob.first, 0u);
    // Every day from the first to the last, as the awake days are given.
    ASSERT_FALSE(times.days.empty());
    EXPECT_EQ(PeriodLabel(times.days.front().day, ChartPeriod::Day), "2024-01-15");
    EXPECT_EQ(PeriodLabel(times.days.back().day, ChartPeriod::Day), "2024-07-01");
    // From 01-15 to 07-01, both included: 17 + 29 + 31 + 30 + 31 + 30 + 1. Most of these days have
    // no sign-in.
    EXPECT_EQ(times.days.size(), 169u);
}

TEST(GroupUserDays, SumsByWeekFromMondayAndByMonth) {
    ScopedTimeZone tz(kZone);
    // Wednesday 2024-01-31 and Monday 2024-02-05, and an unknown part on Thursday 2024-02-01.
    const UserTimes times =
        TimesOf({Session(Wall(2024, 2, 5, 8), Wall(2024, 2, 5, 18),
                         {{"alice", {{Wall(2024, 2, 5, 9), Wall(2024, 2, 5, 10)}}}}),
                 Session(Wall(2024, 2, 1, 8), Wall(2024, 2, 1, 18), {{"bob", {}, true}}),
                 Session(Wall(2024, 1, 31, 8), Wall(2024, 1, 31, 18),
                         {{"alice", {{Wall(2024, 1, 31, 9), Wall(2024, 1, 31, 11)}}},
                          {"bob", {{Wall(2024, 1, 31, 9), Wall(2024, 1, 31, 9, 30)}}}})});
    // The week of 01-29 holds both of bob's days, so his known 1800 seconds and the unknown part
    // meet in one entry. By month they fall apart: the time is January's and the mark February's.
    const struct {
        ChartPeriod period;
        std::vector<std::string> groups;
    } cases[] = {
        {ChartPeriod::Day,
         {"2024-01-31 alice 7200", "2024-01-31 bob 1800", "2024-02-01 bob 0?",
          "2024-02-05 alice 3600"}},
        {ChartPeriod::Week,
         {"2024-01-29 alice 7200", "2024-01-29 bob 1800?", "2024-02-05 alice 3600"}},
        {ChartPeriod::Month,
         {"2024-01 alice 7200", "2024-01 bob 1800", "2024-02 alice 3600", "2024-02 bob 0?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.period));
        // The accounts of the ungrouped result serve for the groups too, since grouping keeps each
        // account at its index.
        EXPECT_EQ(Printed(times, GroupUserDays(times.days, c.period), c.period), c.groups);
    }
}

TEST(UserBarTip, NamesTheAccountTheDateAndTheTimeInHoursAndMinutes) {
    const int64_t day = 19787;  // 2024-03-05
    // The 59 seconds are cut off. Once there are hours the minutes are written even when 0. An
    // unknown part with no known time replaces the figure, and with known time it is added after
    // it. Hours are not turned into days: 26 stay 26.
    const struct {
        int64_t seconds;
        bool unknown;
        ChartPeriod period;
        const char* tip;
    } cases[] = {
        {H + 5 * 60 + 59, false, ChartPeriod::Day, "alice 2024-03-05 1 时5 分"},
        {50 * 60, false, ChartPeriod::Day, "alice 2024-03-05 50 分"},
        {0, true, ChartPeriod::Day, "alice 2024-03-05 时长未知"},
        {3 * H, true, ChartPeriod::Day, "alice 2024-03-05 3 时0 分，另有时长未知的登录"},
        {26 * H, false, ChartPeriod::Week, "alice 2024-03-04 起一周 26 时0 分"},
        {26 * H, false, ChartPeriod::Month, "alice 2024-03 26 时0 分"},
    };
    for (const auto& c : cases) {
        // UserBarTip is given the first day of the period. For this Tuesday that is Monday
        // 2024-03-04 by week, itself by day and the first of March by month.
        const int64_t first = PeriodStart(day, c.period);
        EXPECT_EQ(Cp936ToUtf8(UserBarTip("alice", first, c.seconds, c.unknown, c.period,
                                         DefaultVantorTexts())),
                  c.tip);
    }
    // A name as a saved .evtx gives it (UTF-8) and as the live log does (code page 936) read
    // alike in the tip, whose texts are code page 936.
    for (const char* name : {"\xE5\xBC\xA0\xE4\xB8\x89", "\xD5\xC5\xC8\xFD"}) {
        // The whole tip is read as code page 936 here, so a name left in UTF-8 inside it would
        // come out garbled and fail the comparison.
        EXPECT_EQ(Cp936ToUtf8(UserBarTip(name, day, 50 * 60, false, ChartPeriod::Day,
                                         DefaultVantorTexts())),
                  "张三 2024-03-05 50 分");
    }
}

TEST(KeepSignInsAwake, CutsTheStretchesToTheSessionsAwakeTime) {
    ScopedTimeZone tz(kZone);
    const uint32_t boot = Wall(2024, 3, 5, 8), end = Wall(2024, 3, 5, 18);
    // In the type of the stamps, so that boot + kHour stays a uint32_t as the stretches hold it.
    constexpr uint32_t kHour = 3600;
    // Awake time is boot to the old clock time, then the new time to the shutdown. With the clock
    // set from 12:00 to 13:00, the stretch that starts at 12:00 begins at 13:00 instead, and the
    // one from 09:00 to 11:00 is not touched. With the shutdown before the boot there is no awake
    // time, and both stretches go.
    const struct {
        const char* what;
        std::optional<ClockChanges> clock;
        // Inside a case these are its own times; the last case swaps the two outer values to put
        // the shutdown first.
        uint32_t boot, end;
        std::vector<std::pair<uint32_t, uint32_t>> kept;
    } cases[] = {
        {"no change of the clock: as they are",
         std::nullopt,
         boot,
         end,
         {{boot + kHour, boot + 3 * kHour}, {boot + 4 * kHour, end}}},
        // Set forward an hour at 12:00: nothing from 12 to 13 by the clock.
        {"the clock set forward in a stretch",
         ClockChanges{1, (boot + 4 * kHour) * 10'000'000LL, (boot + 5 * kHour) * 10'000'000LL,
                      (boot + 5 * kHour) * 10'000'000LL, 0, int64_t{kHour} * 10'000'000LL},
         boot,
         end,
         {{boot + kHour, boot + 3 * kHour}, {boot + 5 * kHour, end}}},
        {"a shutdown earlier than its boot", std::nullopt, end, boot, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stretches are built from the outer boot and end, so each case starts from the same
        // sign-ins and only the session around them changes.
        TVantorData session =
            Session(c.boot, c.end,
                    {{"alice", {{boot + kHour, boot + 3 * kHour}, {boot + 4 * kHour, end}}}});
        // Has to be set before the cut below, which reads the clock changes from the record.
        session.Clock = c.clock;
        // Cuts the record's sign-ins in place; nothing is returned.
        KeepSignInsAwake(session);
        std::vector<std::pair<uint32_t, uint32_t>> kept;
        // The account's entry has to stay even when all its stretches are cut away: at(0) would
        // throw in the last case otherwise.
        for (const SignedInStretch& s : session.SignIns.at(0).stretches)
            kept.emplace_back(s.from, s.to);
        EXPECT_EQ(kept, c.kept);
    }
}

}  // namespace
