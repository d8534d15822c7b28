/*
 * Completes session records in place and makes the list's rows from them. CompleteRecord settles a
 * record's run time, status and end, and returns the few values that a row cannot take from the
 * record itself; ExpandRow joins the two into a full row. The full and the compact fill share this
 * path, so a row expanded later equals one made at once as long as its record has not changed in
 * between. Lengths are taken between UTC instants, each time with its own offset.
 */
#include "refresh/session_rows.h"

#include "history/time/date_time.h"
#include "history/time/durations.h"
#include "refresh/awake_stretches.h"
#include "refresh/off_time.h"

namespace {

// A last-alive time ends a session the log saw end abnormally: it keeps the abnormal marker.
bool EndedUnexpectedly(const TVantorData& record) {
    return record.ShutdownIsLastAlive || record.End == SessionEnd::Unexpected;
}

// The status of a session with both times.
const std::string& EndedStatus(const TVantorData& record, const VantorTexts& texts) {
    // Tested before the switch, so that a last-alive time reads as abnormal whatever End the
    // record carries.
    if (EndedUnexpectedly(record)) return texts.FStatusAbnormal;
    switch (record.End) {
        case SessionEnd::Sleep:
            return texts.FStatusSleep;
        case SessionEnd::Hibernate:
            return texts.FStatusHibernate;
        default:
            return texts.FStatusNormal;
    }
}

TDateTime BootUtc(const TVantorData& record) {
    return LocalToUtc(record.BootTime, record.BootOffsetSeconds);
}

TDateTime ShutdownUtc(const TVantorData& record) {
    return LocalToUtc(record.ShutdownTime, record.ShutdownOffsetSeconds);
}

// What a row copies or spells from its completed record.
void AssignRecordFields(const TVantorData& record, const VantorTexts& texts, char timeSeparator,
                        SessionRow& row) {
    if (IsTimeSet(record.BootTime)) {
        AssignDateTimeText(row.boot, record.BootTime, timeSeparator);
    } else {
        row.boot.clear();
    }
    if (IsTimeSet(record.ShutdownTime)) {
        AssignDateTimeText(row.shutdown, record.ShutdownTime, timeSeparator);
    } else {
        row.shutdown.clear();
    }
    // Zero seconds give an empty cell, which covers a running session, one that lacks a time and
    // one whose clock was set back.
    row.runTime =
        record.RunSeconds > 0 ? FormatDuration(record.RunSeconds, texts.suffixes) : std::string();
    row.user = record.UserName;
    row.status = record.Status;
    row.detail = record.Detail.Copy();
    row.clock = record.Clock;
    row.users = record.Users;
    // The row may have held another record before, and its accounts must not stay in front of this
    // one's.
    row.signedIn.clear();
    for (const AccountSignIns& account : record.SignIns) {
        row.signedIn.push_back({account.name, account.Seconds(), account.unknown});
    }
}

}  // namespace

bool ClockSetBack(const TVantorData& record) {
    if (!IsTimeSet(record.BootTime) || !IsTimeSet(record.ShutdownTime) || record.Clock) {
        return false;
    }
    const TDateTime boot = BootUtc(record), shutdown = ShutdownUtc(record);
    // Less than a whole second back is the rounding of two equal stamps.
    return shutdown < boot && WholeSecondsBetween(boot, shutdown) > 0;
}

namespace {

// Completes the record as CompleteSession does, and gives what its row holds besides the
// record's own fields.
CompactRow CompleteRecord(TVantorData& record, const TVantorData* older, bool newest,
                          LogOrigin origin, const VantorTexts& texts) {
    CompactRow row;
    // The branches below that find no run time rely on this 0, also when a record is completed a
    // second time.
    record.RunSeconds = 0;
    const bool booted = IsTimeSet(record.BootTime);
    const bool shutDown = IsTimeSet(record.ShutdownTime);
    // Having both times outranks being newest: such a session is completed as ended, not as
    // running.
    if (booted && shutDown) {
        record.Status = EndedStatus(record, texts);
        if (EndedUnexpectedly(record)) row.marker = SessionMarker::Abnormal;
        row.clockSetBack = ClockSetBack(record);
        // From the UTC instants: a session across a change of daylight saving keeps its length.
        if (record.Clock) {
            record.RunSeconds = SessionStretches(record).Seconds();
        } else if (!row.clockSetBack) {
            // Boot at 08:00 one hour ahead of UTC and shutdown at 18:00 two hours ahead are 07:00
            // and 16:00 UTC: 9 hours, though the wall clock suggests 10.
            record.RunSeconds = WholeSecondsBetween(BootUtc(record), ShutdownUtc(record));
        }
        KeepSignInsAwake(record);
    } else if (newest) {
        record.Status =
            origin == LogOrigin::Saved ? texts.FStatusRunningWhenSaved : texts.FStatusRunning;
        // A newest session that ended without its boot in the log keeps the kind of its end.
        if (!shutDown) record.End = SessionEnd::Running;
    } else {
        // An older session that lacks a time. With a boot it is abnormal for want of a shutdown;
        // without one it gets the no-boot status, even if both are missing.
        row.marker = SessionMarker::Abnormal;
        record.Status = booted ? texts.FStatusAbnormal : texts.FStatusNoBoot;
    }
    row.shutdownIsLastAlive = shutDown && record.ShutdownIsLastAlive;
    // Uses only the times of older, which the loop in CompleteSessions has not completed yet at
    // this point.
    row.offSeconds = older ? OffSeconds(record, *older) : std::nullopt;
    return row;
}

}  // namespace

void CompleteSession(TVantorData& record, const TVantorData* older, bool newest, LogOrigin origin,
                     const VantorTexts& texts, char timeSeparator, SessionRow& row) {
    // The argument is evaluated before ExpandRow starts, and record is passed by reference, so the
    // row copies the RunSeconds and Status just written.
    ExpandRow(record, CompleteRecord(record, older, newest, origin, texts), texts, timeSeparator,
              row);
}

// compact must come from this very record: nothing here checks it, and a wrong pair would mix two
// sessions in one row.
void ExpandRow(const TVantorData& record, const CompactRow& compact, const VantorTexts& texts,
               char timeSeparator, SessionRow& row) {
    AssignRecordFields(record, texts, timeSeparator, row);
    row.marker = compact.marker;
    row.shutdownIsLastAlive = compact.shutdownIsLastAlive;
    row.clockSetBack = compact.clockSetBack;
    row.offSeconds = compact.offSeconds;
}

SessionListFill CompleteSessions(TSessionList& history, const VantorTexts& texts,
                                 char timeSeparator, LogOrigin origin, bool compact) {
    SessionListFill fill;
    // Noted before the drop below: a history whose only record is dropped gives no rows but does
    // not count as empty, so NextUserColumnState hides the user column.
    fill.historyWasEmpty = history.empty();
    if (fill.historyWasEmpty) return fill;
    // Dropped ahead of the loop, so that it gets no row and the session before it becomes the
    // oldest, with no off time.
    if (HoldsNoTime(history.last())) history.removeLast();
    if (compact) {
        fill.compactRows.reserve(history.count());
    } else {
        fill.rows.reserve(history.count());
    }
    for (std::size_t i = 0; i < history.count(); ++i) {
        TVantorData& record = history[i];
        // Records run from newest to oldest, so the session before this one in time is at the next
        // index.
        const TVantorData* older = i + 1 < history.count() ? &history[i + 1] : nullptr;
        if (compact) {
            fill.compactRows.push_back(CompleteRecord(record, older, i == 0, origin, texts));
        } else {
            CompleteSession(record, older, i == 0, origin, texts, timeSeparator,
                            fill.rows.emplace_back());
        }
        if (!record.UserName.empty()) fill.noUser = false;
        fill.totalSeconds += record.RunSeconds;
    }
    return fill;
}

// A width of 200 stays 200 while users are listed. Once hidden it is forgotten, and the column
// comes back at 127.
UserColumnState NextUserColumnState(UserColumnState current, bool historyWasEmpty, bool noUser) {
    if (historyWasEmpty) return current;
    if (noUser) return {0};
    if (current.width == 0) return {UserColumnState::kShownWidth};
    return current;
}
