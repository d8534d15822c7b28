#include "mainwindow/reading_notice.h"

QString ReadingNotice(const ScanOutcome& scan, const QString& logName, const ListedSessions& listed,
                      bool keptPrevious) {
    if (scan.opened && scan.complete) return {};
    QString notice;
    if (!scan.opened) {
        notice = keptPrevious ? QStringLiteral("刷新失败：无法打开“%1”，窗口仍显示上次读到的会话。")
                              : QStringLiteral("无法打开“%1”，没有会话可以显示。");
        notice = notice.arg(logName);
    } else if (listed.count == 0) {
        notice = QStringLiteral("列表不完整：读取“%1”时在一条损坏的记录处停止，此前没有读到会话。")
                     .arg(logName);
    } else {
        notice = QStringLiteral(
                     "列表不完整：读取“%1”时在一条损坏的记录处停止，只列出此前读到的 %2 "
                     "条会话，最早的一条在 %3。")
                     .arg(logName, QString::number(listed.count), listed.oldestTime);
    }
    // The reason comes from the readers and the C library, in the locale's encoding.
    if (!scan.problem.empty()) {
        notice += QStringLiteral("原因：") + QString::fromLocal8Bit(scan.problem);
    }
    return notice;
}
