// Which log the main window shows: a saved one chosen by Ctrl+O or dropped on it, or this
// computer's again.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "history/logs/local_system_log.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/saved_log_source.h"

namespace {

/// The one local file a drop carries, or an empty name for anything else (several files, a
/// web address, text).
QString DroppedLogFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    return urls.front().toLocalFile();
}

}  // namespace

QString TFormVantor::AskLogFileByDialog(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("打开日志"), QString(),
        QStringLiteral("事件日志 (*.evtx *.evt);;登录日志 wtmp (wtmp* *.db);;所有文件 (*)"));
}

TFormVantor::ShownLog TFormVantor::ThisComputersLog() {
    // Linux keeps one of several login logs: the notice names the one read.
    return {DefaultSource(), DefaultLogName(), !LocalSystemLogPath().empty(), LogOrigin::Live};
}

void TFormVantor::OpenLogClick() {
    const QString file = askLogFile(this);
    if (!file.isEmpty()) openSavedLog(file);
}

void TFormVantor::openSavedLog(const QString& file) {
    const QString name = QDir::toNativeSeparators(file);
    openLog({SavedLogSource(SavedLogPath(file)), name, false, LogOrigin::Saved});
}

void TFormVantor::LiveLogClick() { openLog(FLiveLog); }

void TFormVantor::openLog(ShownLog log) {
    FNextLog = std::move(log);
    TBRefresh->click();
}

void TFormVantor::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedLogFile(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
}

void TFormVantor::dropEvent(QDropEvent* event) {
    const QString file = DroppedLogFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    openSavedLog(file);
}
