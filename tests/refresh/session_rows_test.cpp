/*
 * Builds short session lists by hand, newest first, and checks what completing them writes into
 * the records and into the rows, totals and flags of the returned fill. Times are local with an
 * offset beside them, and 0 stands for a missing boot or shutdown. Completion changes the list it
 * is given, so tests that fill the same sessions more than once mostly work on copies. The helpers
 * at the top make records and lists, and a later one sums clock changes in the form a scan would
 * leave. Further tests compare rows expanded from the compact form with the full ones, and follow
 * the width of the user column from one refresh to the next.
 */
#include "refresh/session_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "history/time/date_time.h"
#include "shared/text_encoding.h"

namespace {

const VantorTexts& Texts() { return DefaultVantorTexts(); }

// A local time in March 2024, the month nearly all records here lie in; the offset is given
// separately and not applied.
TDateTime Local(int day, int hour, int minute, int second = 0) {
    return EncodeDateTime({2024, 3, day, hour, minute, second});
}

// The end is left at its default, so completion has to work it out from which times are there and
// from the place in the list. The offsets default to 0, which makes local time and UTC the same.
TVantorData Session(TDateTime boot, TDateTime shutdown, std::string user = "",
                    int32_t bootOffsetSeconds = 0, int32_t shutdownOffsetSeconds = 0) {
    TVantorData r;
    r.BootTime = boot;
    r.ShutdownTime = shutdown;
    r.UserName = std::move(user);
    r.BootOffsetSeconds = bootOffsetSeconds;
    r.ShutdownOffsetSeconds = shutdownOffsetSeconds;
    return r;
}

// Keeps the order given, so the first record is the newest and the only one that can pass as still
// running.
TSessionList History(std::initializer_list<TVantorData> newestFirst) {
    TSessionList h;
    for (const auto& r : newestFirst) h.append() = r;
    return h;
}

TEST(CompleteSessions, RowsByPositionAndTimes) {
    // The texts change unit late: one second prints nothing, 60 seconds print as seconds and 3600
    // as 60 minutes. In the offset case noon at -18000 is 17:00 UTC and noon the next day at
    // -14400 is 16:00 UTC, so 23 hours passed. A missing time is normal in the newest row but
    // abnormal, marker 1, in an older one.
    const struct {
        const char* what;
        TSessionList history;
        std::size_t row;
        int marker;
        const char* status;
        const char* boot;
        const char* shutdown;
        const char* runTime;
        int64_t runSeconds;
    } cases[] = {
        {"complete", History({Session(Local(9, 9, 0), Local(9, 10, 1, 1))}), 0, 0, "正常关机",
         "2024-03-09 09:00:00", "2024-03-09 10:01:01", "1 时1 分1 秒", 3661},
        {"running", History({Session(Local(10, 8, 0), 0)}), 0, 0, "正常,运行中...",
         "2024-03-10 08:00:00", "", "", 0},
        {"newest shutdown only", History({Session(0, Local(10, 18, 0))}), 0, 0, "正常,运行中...",
         "", "2024-03-10 18:00:00", "", 0},
        {"older boot only", History({Session(Local(10, 8, 0), 0), Session(Local(9, 8, 0), 0)}), 1,
         1, "非正常关机", "2024-03-09 08:00:00", "", "", 0},
        {"older shutdown only", History({Session(Local(10, 8, 0), 0), Session(0, Local(9, 18, 0))}),
         1, 1, "无开机记录", "", "2024-03-09 18:00:00", "", 0},
        {"equal times", History({Session(Local(9, 9, 0), Local(9, 9, 0))}), 0, 0, "正常关机",
         "2024-03-09 09:00:00", "2024-03-09 09:00:00", "", 0},
        {"one second", History({Session(Local(9, 9, 0), Local(9, 9, 0, 1))}), 0, 0, "正常关机",
         "2024-03-09 09:00:00", "2024-03-09 09:00:01", "", 1},
        {"one minute", History({Session(Local(9, 9, 0), Local(9, 9, 1))}), 0, 0, "正常关机",
         "2024-03-09 09:00:00", "2024-03-09 09:01:00", "60 秒", 60},
        {"one hour", History({Session(Local(9, 9, 0), Local(9, 10, 0))}), 0, 0, "正常关机",
         "2024-03-09 09:00:00", "2024-03-09 10:00:00", "60 分", 3600},
        {"a working day", History({Session(Local(9, 8, 10), Local(9, 17, 35))}), 0, 0, "正常关机",
         "2024-03-09 08:10:00", "2024-03-09 17:35:00", "9 时25 分", 33900},
        // Noon EST to noon EDT: the clocks went forward an hour in between.
        {"across a change of offset",
         History({Session(Local(9, 12, 0), Local(10, 12, 0), "", -18000, -14400)}), 0, 0,
         "正常关机", "2024-03-09 12:00:00", "2024-03-10 12:00:00", "23 时", 82800},
        {"1970 to 2106", History({Session(EventTime(0, 0), EventTime(UINT32_MAX, 0))}), 0, 0,
         "正常关机", "1970-01-01 00:00:00", "2106-02-07 06:28:15", "49710 天6 时28 分15 秒",
         4294967295},
    };
    // By value: CompleteSessions writes into the history, and the cases are const.
    for (auto c : cases) {
        const SessionListFill fill = CompleteSessions(c.history, Texts(), ':');
        // Guards the index below; the row checked is not the first in every case.
        ASSERT_GT(fill.rows.size(), c.row) << c.what;
        const SessionRow& row = fill.rows[c.row];
        EXPECT_EQ(static_cast<int>(row.marker), c.marker) << c.what;
        EXPECT_EQ(Cp936ToUtf8(row.status), c.status) << c.what;
        // The status is stored in the record and in the row, and both must hold the same text.
        EXPECT_EQ(row.status, c.history[c.row].Status) << c.what;
        EXPECT_EQ(row.boot, c.boot) << c.what;
        EXPECT_EQ(row.shutdown, c.shutdown) << c.what;
        EXPECT_EQ(c.history[c.row].RunSeconds, c.runSeconds) << c.what;
        EXPECT_EQ(Cp936ToUtf8(row.runTime), c.runTime) << c.what;
    }
}

// A session with its end already known, as a scan would set it. With lastAlive the second time is
// not a shutdown but the last moment the computer was known to run.
TVantorData Ended(TDateTime boot, TDateTime shutdown, SessionEnd end, bool lastAlive = false) {
    TVantorData r = Session(boot, shutdown);
    r.End = end;
    r.ShutdownIsLastAlive = lastAlive;
    return r;
}

TEST(CompleteSessions, TellsHowEachSessionEnded) {
    const TDateTime boot = Local(9, 9, 0), end = Local(9, 10, 0);
    const struct {
        const char* what;
        TVantorData record;
        // Whether the record stands alone as the newest or below a running session; the same
        // missing time means different things in the two places.
        bool newest;
        int marker;
        const char* status;
        int64_t runSeconds;
        // The end the record holds after completion. Only the newest session with a boot and an
        // Unknown end is changed, to Running; the others keep theirs.
        SessionEnd endAfter;
        bool lastAliveShown;
    } cases[] = {
        {"clean shutdown", Ended(boot, end, SessionEnd::Shutdown), false, 0, "正常关机", 3600,
         SessionEnd::Shutdown, false},
        {"Fast Startup", Ended(boot, end, SessionEnd::FastStartup), false, 0, "正常关机", 3600,
         SessionEnd::FastStartup, false},
        {"hibernation", Ended(boot, end, SessionEnd::Hibernate), false, 0, "休眠", 3600,
         SessionEnd::Hibernate, false},
        {"sleep", Ended(boot, end, SessionEnd::Sleep), false, 0, "睡眠", 3600, SessionEnd::Sleep,
         false},
        {"not known, both times", Ended(boot, end, SessionEnd::Unknown), false, 0, "正常关机", 3600,
         SessionEnd::Unknown, false},
        // The last moment known to run: abnormal still, but its run time counts.
        {"unexpected, last alive", Ended(boot, end, SessionEnd::Unexpected, true), false, 1,
         "非正常关机", 3600, SessionEnd::Unexpected, true},
        {"unexpected, no time", Ended(boot, 0, SessionEnd::Unexpected), false, 1, "非正常关机", 0,
         SessionEnd::Unexpected, false},
        {"unexpected, newest", Ended(boot, end, SessionEnd::Unexpected, true), true, 1,
         "非正常关机", 3600, SessionEnd::Unexpected, true},
        {"boot only, not known", Ended(boot, 0, SessionEnd::Unknown), false, 1, "非正常关机", 0,
         SessionEnd::Unknown, false},
        {"running", Ended(boot, 0, SessionEnd::Unknown), true, 0, "正常,运行中...", 0,
         SessionEnd::Running, false},
        // Its boot older than the log: the status is the running one's, its end its own.
        {"newest, a shutdown without its boot", Ended(0, end, SessionEnd::Shutdown), true, 0,
         "正常,运行中...", 0, SessionEnd::Shutdown, false},
        {"sleep without its boot", Ended(0, end, SessionEnd::Sleep), false, 1, "无开机记录", 0,
         SessionEnd::Sleep, false},
        {"last alive without its boot", Ended(0, end, SessionEnd::Unexpected, true), false, 1,
         "无开机记录", 0, SessionEnd::Unexpected, true},
    };
    for (const auto& c : cases) {
        // The session put on top is still running and has no run time, so the total stays that of
        // the record under test.
        TSessionList h =
            c.newest ? History({c.record}) : History({Session(Local(10, 8, 0), 0), c.record});
        const SessionListFill fill = CompleteSessions(h, Texts(), ':');
        const std::size_t i = c.newest ? 0 : 1;
        ASSERT_EQ(fill.rows.size(), i + 1) << c.what;
        const SessionRow& row = fill.rows[i];
        EXPECT_EQ(static_cast<int>(row.marker), c.marker) << c.what;
        EXPECT_EQ(Cp936ToUtf8(row.status), c.status) << c.what;
        EXPECT_EQ(h[i].RunSeconds, c.runSeconds) << c.what;
        // The time up to a last sign of life counts in the total although the row is marked
        // abnormal.
        EXPECT_EQ(fill.totalSeconds, c.runSeconds) << c.what;
        EXPECT_EQ(h[i].End, c.endAfter) << c.what;
        EXPECT_EQ(row.shutdownIsLastAlive, c.lastAliveShown) << c.what;
    }
}

TEST(CompleteSessions, ASavedLogsNewestOpenSessionRanWhenTheLogWasSaved) {
    const TDateTime boot = Local(10, 8, 0), shutdown = Local(10, 18, 0);
    // For each newest session, the status expected from a live log and from a saved one. They
    // differ only when one of its times is missing.
    const struct {
        const char* what;
        TVantorData newest;
        const char* live;
        const char* saved;
    } cases[] = {
        {"boot only", Session(boot, 0), "正常,运行中...", "保存日志时仍在运行"},
        {"shutdown only", Session(0, shutdown), "正常,运行中...", "保存日志时仍在运行"},
        {"both times", Ended(boot, shutdown, SessionEnd::Shutdown), "正常关机", "正常关机"},
    };
    // The older sessions read alike from either log.
    const TVantorData older[] = {Session(Local(9, 8, 0), 0), Session(0, Local(8, 18, 0))};
    for (const auto& c : cases) {
        for (const LogOrigin origin : {LogOrigin::Live, LogOrigin::Saved}) {
            // Built anew for each origin, since the fill before it has written its status into the
            // list.
            TSessionList h = History({c.newest, older[0], older[1]});
            const SessionListFill fill = CompleteSessions(h, Texts(), ':', origin);
            ASSERT_EQ(fill.rows.size(), 3u) << c.what;
            EXPECT_EQ(Cp936ToUtf8(fill.rows[0].status),
                      origin == LogOrigin::Saved ? c.saved : c.live)
                << c.what;
            // Still running when the log was saved is not a fault, so the row keeps its normal
            // marker.
            EXPECT_EQ(fill.rows[0].marker, SessionMarker::Normal) << c.what;
            EXPECT_EQ(Cp936ToUtf8(fill.rows[1].status), "非正常关机") << c.what;
            EXPECT_EQ(Cp936ToUtf8(fill.rows[2].status), "无开机记录") << c.what;
        }
    }
}

TEST(CompleteSessions, GivesTheRowWhyItEndedAndEveryUser) {
    // Put second in the list below, so that the row without detail and users and the one with them
    // are checked in one fill.
    TVantorData ended = Ended(Local(9, 9, 0), Local(9, 10, 0), SessionEnd::Shutdown);
    ended.Detail = ShutdownDetail{"C:\\Windows\\system32\\shutdown.exe (PC)", "PC\\anna", "restart",
                                  "Other (Planned)", "nightly"};
    ended.UserName = "anna";
    ended.Users = {{"anna", "tty1", ""}, {"bob", "pts/0", "10.0.0.2"}};
    TSessionList h = History({Session(Local(10, 8, 0), 0), ended});
    const SessionListFill fill = CompleteSessions(h, Texts(), ':');
    ASSERT_EQ(fill.rows.size(), 2u);
    EXPECT_FALSE(fill.rows[0].detail.has_value());
    EXPECT_TRUE(fill.rows[0].users.empty());
    const SessionRow& row = fill.rows[1];
    EXPECT_EQ(row.user, "anna");
    // ASSERT, as the lines below read through the optional.
    ASSERT_TRUE(row.detail.has_value());
    EXPECT_EQ(row.detail->process, "C:\\Windows\\system32\\shutdown.exe (PC)");
    EXPECT_EQ(row.detail->comment, "nightly");
    ASSERT_EQ(row.users.size(), 2u);
    EXPECT_EQ(row.users[1].name, "bob");
    EXPECT_EQ(row.users[1].host, "10.0.0.2");
}

TEST(CompleteSessions, DropsOnlyATrailingRecordWithoutTimes) {
    // A record with a name but no times. It is removed from the caller's list too, and its name
    // does not count: noUser is true afterwards.
    TSessionList onlyName = History({Session(0, 0, "U4")});
    SessionListFill fill = CompleteSessions(onlyName, Texts(), ':');
    EXPECT_TRUE(onlyName.empty());
    EXPECT_TRUE(fill.rows.empty());
    EXPECT_TRUE(fill.noUser);

    // The middle record has only a shutdown and stays, as one time is enough. Only the last, with
    // neither, goes.
    TSessionList h = History({Session(Local(9, 8, 0), Local(9, 18, 0)), Session(0, Local(8, 18, 0)),
                              Session(0, 0, "U4")});
    fill = CompleteSessions(h, Texts(), ':');
    ASSERT_EQ(h.count(), 2u);
    EXPECT_EQ(fill.rows.size(), 2u);
    EXPECT_EQ(Cp936ToUtf8(fill.rows[1].status), "无开机记录");
    EXPECT_TRUE(fill.noUser);
}

TEST(CompleteSessions, SumsRunSecondsAndSeesUsers) {
    // 8.5 hours and 3 hours are 30600 + 10800 = 41400 seconds; the running session on top adds
    // none. One record with a name is enough to make noUser false.
    TSessionList h =
        History({Session(Local(10, 8, 0), 0, "U2"), Session(Local(9, 9, 0), Local(9, 17, 30)),
                 Session(Local(7, 20, 0), Local(7, 23, 0), "U1")});
    const SessionListFill fill = CompleteSessions(h, Texts(), ':');
    int64_t sum = 0;
    for (const auto& r : h) sum += r.RunSeconds;
    EXPECT_EQ(fill.totalSeconds, sum);
    EXPECT_EQ(fill.totalSeconds, 41400);
    EXPECT_FALSE(fill.noUser);
    EXPECT_EQ(fill.rows[0].user, "U2");
    EXPECT_EQ(fill.rows[1].user, "");

    // A second fill of the same history gives the same result.
    const SessionListFill again = CompleteSessions(h, Texts(), ':');
    EXPECT_EQ(again.totalSeconds, fill.totalSeconds);
    ASSERT_EQ(again.rows.size(), fill.rows.size());
    for (std::size_t i = 0; i < fill.rows.size(); ++i) {
        EXPECT_EQ(again.rows[i].runTime, fill.rows[i].runTime);
        EXPECT_EQ(again.rows[i].status, fill.rows[i].status);
    }
}

TEST(CompleteSessions, AShutdownEarlierThanItsBootHasNoRunTime) {
    // What counts is the order of the UTC instants. 02:30 at +2 hours is 00:30 UTC and 02:10 at +1
    // hour is 01:10 UTC, so that session ran 40 minutes, 2400 seconds, though its local times run
    // backwards. With the offsets swapped, local times run forwards and the instants do not. Equal
    // times are not a clock set back.
    const struct {
        const char* what;
        TVantorData record;
        bool setBack;
        int64_t runSeconds;
    } cases[] = {
        // The clock set back between a boot and its shutdown, as on a real Server 2008 R2 log.
        {"nine hours back", Session(Local(8, 18, 9, 3), Local(8, 9, 14, 1)), true, 0},
        {"one second back", Session(Local(9, 9, 0, 1), Local(9, 9, 0)), true, 0},
        {"equal", Session(Local(9, 9, 0), Local(9, 9, 0)), false, 0},
        // Local times in the wrong order are not: the offsets put the UTC instants right.
        {"back by the local clock only", Session(Local(9, 2, 30), Local(9, 2, 10), "", 7200, 3600),
         false, 2400},
        {"forward by the local clock only",
         Session(Local(9, 2, 10), Local(9, 2, 30), "", 3600, 7200), true, 0},
    };
    for (const auto& c : cases) {
        // The record sits between a running session and one of exactly an hour, so a negative run
        // time would show as a total below 3600.
        TSessionList h = History(
            {Session(Local(10, 8, 0), 0), c.record, Session(Local(7, 8, 0), Local(7, 9, 0))});
        const SessionListFill fill = CompleteSessions(h, Texts(), ':');
        EXPECT_EQ(fill.rows[1].clockSetBack, c.setBack) << c.what;
        EXPECT_EQ(ClockSetBack(h[1]), c.setBack) << c.what;
        EXPECT_EQ(h[1].RunSeconds, c.runSeconds) << c.what;
        EXPECT_EQ(fill.totalSeconds, 3600 + c.runSeconds) << c.what;
        // A clock set back does not make the session abnormal; both its events are there.
        EXPECT_EQ(Cp936ToUtf8(fill.rows[1].status), "正常关机") << c.what;
        // One second or less has no text, so the cell is empty for these cases, while RunSeconds
        // keeps its exact value.
        EXPECT_EQ(fill.rows[1].runTime.empty(), c.runSeconds <= 1) << c.what;
        EXPECT_FALSE(fill.rows[2].clockSetBack) << c.what;
    }
}

/// Changes of the clock of 2024-03-DAY (UTC, offset 0), given oldest first as (old, new) pairs
/// of hours, as the scan sums them (ClockChanges).
ClockChanges Changes(std::initializer_list<std::pair<double, double>> oldestFirst) {
    // Hours count from midnight of the given day and may go far past 24: 196 * 24 + 9.05 is a time
    // 196 days later. The day is turned into whole seconds first, and only the hours pass through
    // a double.
    const auto ticks = [](int day, double hours) {
        return int64_t{10'000'000} * UnixSeconds(Local(day, 0, 0), 0) +
               static_cast<int64_t>(hours * 3600 * 10'000'000);
    };
    ClockChanges clock;
    // The scan meets them newest first.
    std::vector<std::pair<double, double>> newestFirst(oldestFirst);
    std::reverse(newestFirst.begin(), newestFirst.end());
    for (const auto& [oldTime, newTime] : newestFirst) {
        const int64_t o = ticks(9, oldTime), n = ticks(9, newTime);
        // The first change met is the newest, so its new time is kept once and not overwritten by
        // older ones.
        if (clock.count == 0) clock.newestNew = n;
        // Adds the time run between two changes: from this change's new time to the old time of
        // the next newer one. For 10 to 30 and 31 to 200 that is 31 - 30 = 1 hour. It must come
        // before oldestOld is overwritten below, and a pair in the wrong order adds nothing.
        if (clock.count > 0 && clock.oldestOld > n) clock.between += clock.oldestOld - n;
        clock.oldestOld = o;
        clock.oldestNew = n;
        // The sum of all jumps, forward ones positive and backward ones negative.
        clock.shift += n - o;
        ++clock.count;
    }
    return clock;
}

TEST(CompleteSessions, AClockChangedInsideASessionLeavesItsStretchesAsItsRunTime) {
    // The run time is boot to the first old time, the stretches between changes, and the last new
    // time to the end. Set forward twice: 09 to 10, 30 to 31 and 200 to 216 give 1 + 1 + 16 hours.
    // Set back from 11 to 10 with the end at 12: two hours before and two after give four, where
    // the end less the boot gives only three.
    const struct {
        const char* what;
        double end;  ///< hours after 2024-03-09 00:00 by the changed clock
        ClockChanges clock;
        int64_t runSeconds;
    } cases[] = {
        // Booted at 09:00 in every case.
        {"a jump of a snapshot's restore, 196 days ahead", 196 * 24 + 9.1,
         Changes({{9.05, 196 * 24 + 9.05}}), 360},
        {"a paused machine set forward twice", 9 * 24, Changes({{10, 30}, {31, 200}}),
         3600 + 3600 + (9 * 24 - 200) * 3600},
        {"set back an hour: the hour is not lost", 12, Changes({{11, 10}}), 4 * 3600},
        {"a resync of a few milliseconds changes nothing", 10, Changes({{9.5, 9.5000014}}), 3600},
        {"a change stamped before the boot: its stretch counts none", 10, Changes({{8.5, 9.5}}),
         1800},
        {"set back past the boot: a run time all the same", 10, Changes({{9.5, 7}}),
         1800 + 3 * 3600},
        // Server 2008 R2 at its start: set back from 11:00 to 08:59:59, its 6005 stamped 09:00
        // by the new clock before the log wrote the change.
        {"a boot stamped just after the new time came after the change", 9.25,
         Changes({{11, 9 - 1 / 3600.0}}), 900},
    };
    for (const auto& c : cases) {
        // The end is given in hours after midnight, so it is divided by 24 to add it to a time
        // counted in days; it may lie months ahead.
        TVantorData record = Session(Local(9, 9, 0), Local(9, 0, 0) + c.end / 24);
        record.End = SessionEnd::Shutdown;
        record.Clock = c.clock;
        TSessionList h = History({Session(Local(30, 8, 0), 0), record});
        const SessionListFill fill = CompleteSessions(h, Texts(), ':');
        EXPECT_EQ(h[1].RunSeconds, c.runSeconds) << c.what;
        // A session with known clock changes is measured by its stretches, so it is not marked as
        // set back, even in the cases where the clock did go back.
        EXPECT_FALSE(fill.rows[1].clockSetBack) << c.what;
        EXPECT_EQ(fill.rows[1].clock.has_value(), true) << c.what;
    }
}

// A list that keeps its rows compact makes each row again when shown: field for field the row
// the full fill made, for every kind of session, from either log, with any time separator.
TEST(CompleteSessions, CompactRowsExpandToTheRowsOfTheFullFill) {
    // This record has every optional part, detail, two users and a name, so a part forgotten in
    // the compact path would show as a difference.
    TVantorData withDetail = Ended(Local(8, 9, 0), Local(8, 17, 0), SessionEnd::Shutdown);
    withDetail.Detail = ShutdownDetail{"shutdown.exe", "PC\\anna", "restart", "planned", "x"};
    withDetail.Users = {{"anna", "tty1", ""}, {"bob", "pts/0", "10.0.0.2"}};
    withDetail.UserName = "anna";
    TVantorData clockChanged = Session(Local(7, 9, 0), Local(7, 12, 0));
    clockChanged.End = SessionEnd::Shutdown;
    clockChanged.Clock = Changes({{11, 10}});
    // Const, and copied for each fill below, so each combination of origin and separator starts
    // from records not yet completed.
    const TSessionList history = History({
        Session(Local(10, 8, 0), 0, "U1"),
        withDetail,
        clockChanged,
        Ended(Local(6, 9, 0), Local(6, 10, 0), SessionEnd::Unexpected, true),
        Ended(Local(5, 9, 0), Local(5, 10, 0), SessionEnd::Sleep),
        Session(Local(4, 12, 0), Local(4, 11, 0)),  // the clock set back
        Session(Local(3, 8, 0), 0),
        Session(0, Local(2, 18, 0)),
        Session(Local(1, 9, 0), Local(1, 10, 0, 1), "", -18000, -14400),
    });
    for (const LogOrigin origin : {LogOrigin::Live, LogOrigin::Saved}) {
        for (const char separator : {':', '.'}) {
            TSessionList full = history, compact = history;
            const SessionListFill rows = CompleteSessions(full, Texts(), separator, origin);
            // The last argument asks for compact rows: the fill then leaves rows empty and gives
            // one compactRows entry per record.
            const SessionListFill kept =
                CompleteSessions(compact, Texts(), separator, origin, true);
            ASSERT_TRUE(kept.rows.empty());
            ASSERT_EQ(kept.compactRows.size(), rows.rows.size());
            EXPECT_EQ(kept.totalSeconds, rows.totalSeconds);
            EXPECT_EQ(kept.noUser, rows.noUser);
            for (std::size_t i = 0; i < rows.rows.size(); ++i) {
                // Keeping rows compact must not change what completion writes into the records,
                // since ExpandRow reads the rest from them.
                EXPECT_EQ(compact[i].RunSeconds, full[i].RunSeconds) << i;
                EXPECT_EQ(compact[i].Status, full[i].Status) << i;
                EXPECT_EQ(compact[i].End, full[i].End) << i;
                // Filled with leftovers on purpose: a list may reuse one row object, so ExpandRow
                // has to overwrite or clear each field, also for a record with no boot or no
                // users.
                SessionRow row;
                row.boot = "left over from another row";
                row.users = {{"stale", "", ""}};
                // Needs the completed record and its compact row from the same index, along with
                // the texts and the separator that the fill was given.
                ExpandRow(compact[i], kept.compactRows[i], Texts(), separator, row);
                const SessionRow& made = rows.rows[i];
                EXPECT_EQ(row.marker, made.marker) << i;
                EXPECT_EQ(row.boot, made.boot) << i;
                EXPECT_EQ(row.shutdown, made.shutdown) << i;
                EXPECT_EQ(row.runTime, made.runTime) << i;
                EXPECT_EQ(row.user, made.user) << i;
                EXPECT_EQ(row.status, made.status) << i;
                EXPECT_EQ(row.shutdownIsLastAlive, made.shutdownIsLastAlive) << i;
                EXPECT_EQ(row.clockSetBack, made.clockSetBack) << i;
                EXPECT_EQ(row.offSeconds, made.offSeconds) << i;
                // ASSERT on presence first, so the values are read only when both rows have them.
                ASSERT_EQ(row.detail.has_value(), made.detail.has_value()) << i;
                if (row.detail) {
                    EXPECT_EQ(row.detail->reason, made.detail->reason) << i;
                }
                ASSERT_EQ(row.clock.has_value(), made.clock.has_value()) << i;
                if (row.clock) {
                    EXPECT_EQ(row.clock->shift, made.clock->shift) << i;
                }
                ASSERT_EQ(row.users.size(), made.users.size()) << i;
                for (std::size_t u = 0; u < row.users.size(); ++u) {
                    EXPECT_EQ(row.users[u].host, made.users[u].host) << i;
                }
            }
        }
    }
}

TEST(CompleteSessions, TotalDoesNotOverflowOnALongLog) {
    TSessionList h;
    // Each of the 1000 sessions runs 29 days, 2505600 seconds. Together they make 2505600000,
    // above the 2147483647 that a signed 32-bit sum could hold.
    for (int i = 0; i < 1000; ++i) h.append() = Session(1000.0 + i * 30, 1000.0 + i * 30 + 29);
    const SessionListFill fill = CompleteSessions(h, Texts(), ':');
    EXPECT_GT(fill.totalSeconds, int64_t{INT32_MAX});
}

TEST(NextUserColumnState, HidesShowsAndKeepsTheUsersWidth) {
    // A width of 0 means the column is hidden; 127 is the width it comes back with, and 200 stands
    // for a width the user has chosen.
    const UserColumnState shown{127}, hidden{0}, dragged{200};
    // With rows before the refresh, no user now hides the column, and users bring a hidden one
    // back at 127 but leave a dragged width of 200 alone. When the list was empty before and there
    // is still no user, the column stays as it was, hidden or shown.
    const struct {
        UserColumnState before;
        bool wasEmpty, noUser;
        UserColumnState after;
    } cases[] = {
        {shown, false, true, hidden},     {hidden, false, false, shown},
        {dragged, false, false, dragged}, {hidden, true, true, hidden},
        {shown, true, true, shown},       {hidden, false, true, hidden},
        {dragged, true, true, dragged},
    };
    for (const auto& c : cases) {
        const UserColumnState s = NextUserColumnState(c.before, c.wasEmpty, c.noUser);
        EXPECT_EQ(s.width, c.after.width);
    }
}

}  // namespace
