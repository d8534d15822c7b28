#pragma once

#include <QString>
#include <span>

#include "history/scan/event_scan.h"

/// What the window has listed after a Refresh, for the notice to say where the list stops.
struct ListedSessions {
    int count = 0;
    QString oldestTime;  ///< the oldest row's boot time, or its shutdown time without one
};

/// A reader's problems as the window says them: in Chinese.
QString ReasonText(std::span<const ReadProblem> problems);

/// The notice above the window's pages after a Refresh of the log named logName, all Chinese:
/// empty when the log was read to its end without a remark. A log read to its end with a
/// remark (scan.complete and scan.remark: a part skipped, or why nothing is shown) gives a word
/// to be shown as information; any other, a warning on what happened and what the window
/// shows, followed by the reader's reason (ReasonText). keptPrevious tells that the log
/// could not be opened and the sessions of an earlier Refresh are still shown; shownName names
/// their log when it is another than logName (one chosen in its place could not be opened).
/// Memory running out (scan.outOfMemory) is told as that, never as damage.
QString ReadingNotice(const ScanOutcome& scan, const QString& logName, const ListedSessions& listed,
                      bool keptPrevious, const QString& shownName = {});
