/*
 * Turns the scanned sessions, newest first, into the rows of the list, and writes each record's
 * status and run time back into the history on the way. The fill also carries the total run time
 * and whether any record names a user, which NextUserColumnState uses to hide or reopen the user
 * column.
 */
#include "mainwindow/logic/session_rows.h"

#include "history/date_time.h"
#include "history/durations.h"

SessionListFill CompleteSessions(TSessionList& history, const VantorTexts& texts,
                                 char timeSeparator) {
    SessionListFill fill;
    if (history.empty()) return fill;
    // A last record with neither time is no session; dropping it keeps it out of the rows and the
    // count.
    if (!IsTimeSet(history.last().BootTime) && !IsTimeSet(history.last().ShutdownTime)) {
        history.removeLast();
    }
    fill.rows.reserve(history.count());
    for (std::size_t i = 0; i < history.count(); ++i) {
        TVantorData& record = history[i];
        SessionRow& row = fill.rows.emplace_back();
        record.RunSeconds = 0;
        const bool booted = IsTimeSet(record.BootTime);
        const bool shutDown = IsTimeSet(record.ShutdownTime);
        if (booted) row.boot = FormatDateTimeText(record.BootTime, timeSeparator);
        if (shutDown) row.shutdown = FormatDateTimeText(record.ShutdownTime, timeSeparator);
        if (booted && shutDown) {
            record.Status = texts.FStatusNormal;
            record.RunSeconds =
                static_cast<int32_t>(WholeSecondsBetween(record.ShutdownTime, record.BootTime));
        } else if (i == 0) {
            record.Status = texts.FStatusRunning;
        } else {
            // An older record lacking a time is marked: a boot without a shutdown is abnormal,
            // anything else has no boot.
            row.marker = 1;
            record.Status = booted ? texts.FStatusAbnormal : texts.FStatusNoBoot;
        }
        if (record.RunSeconds > 0) row.runTime = FormatDuration(record.RunSeconds, texts.suffixes);
        if (!record.UserName.empty()) fill.noUser = false;
        row.user = record.UserName;
        row.status = record.Status;
        fill.totalSeconds += record.RunSeconds;
    }
    return fill;
}

UserColumnState NextUserColumnState(UserColumnState current, bool historyWasEmpty, bool noUser) {
    if (historyWasEmpty) return current;
    if (noUser) return {0, 1};
    // Only a hidden column is reopened; any other width is kept.
    if (current.width == 0) return {UserColumnState::kShownWidth, 0};
    return current;
}
