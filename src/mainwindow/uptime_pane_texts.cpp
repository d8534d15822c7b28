/*
 * Words the pane's caption and time for a saved log.
 */
#include "mainwindow/uptime_pane_texts.h"

#include "history/time/date_time.h"

QString LogEndCaption() { return QStringLiteral(" 日志截至:"); }

QString LogEndText(std::optional<uint32_t> newestStamp, LocalTimeRule& localTime,
                   char timeSeparator) {
    if (!newestStamp) return QStringLiteral("无记录");
    // The offset is the one in force at the stamp, so a winter record keeps winter time when read
    // in summer.
    const TDateTime local = StampToLocal(*newestStamp, localTime.OffsetSecondsAt(*newestStamp));
    return QString::fromLatin1(FormatDateTimeText(local, timeSeparator));
}
