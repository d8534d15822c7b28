/*
 * Turns the outcome of a scan into the Chinese notice, with the reader's reasons as its last part.
 * The cases are tested in order: a complete read, memory running out, a log that did not open, and
 * last a read that stopped early. Each branch relies on the earlier ones being ruled out.
 */
#include "mainwindow/reading_notice.h"

#include "mainwindow/display_text.h"

QString ReasonText(std::span<const ReadProblem> problems) {
    return FromCp936(ProblemsText(problems, ProblemLanguage::Chinese));
}

QString ReadingNotice(const ScanOutcome& scan, const QString& logName, const ListedSessions& listed,
                      bool keptPrevious, const QString& shownName) {
    if (scan.opened && scan.complete) {
        if (scan.remark.empty()) return {};
        if (listed.count == 0) {
            return QStringLiteral("“%1”中没有会话可以显示：").arg(logName) +
                   ReasonText(scan.remark) + QStringLiteral("。");
        }
        // Both values go into one arg() call, so a log name that itself contains %2 is not filled
        // in with the count.
        return QStringLiteral("已读完“%1”，列出了全部 %2 条会话。说明：")
                   .arg(logName, QString::number(listed.count)) +
               ReasonText(scan.remark) + QStringLiteral("。");
    }
    // Tested before scan.opened, so that a shortage of memory is not reported as a log that cannot
    // be opened or as a damaged record.
    if (scan.outOfMemory) {
        return (keptPrevious ? QStringLiteral("内存不足，无法读完“%1”，窗口仍显示上次读到的会话。")
                             : QStringLiteral("内存不足，无法读完“%1”，没有会话可以显示。"))
            .arg(logName);
    }
    QString notice;
    if (!scan.opened && keptPrevious && !shownName.isEmpty()) {
        notice = QStringLiteral("无法打开“%1”，窗口仍显示“%2”的会话。").arg(logName, shownName);
    } else if (!scan.opened) {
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
    // The reason closes the notice as a sentence of its own, as the remarks above do.
    if (!scan.problem.empty()) {
        notice += QStringLiteral("原因：") + ReasonText(scan.problem) + QStringLiteral("。");
    }
    return notice;
}
