// Which log the main window shows: a saved one chosen by Ctrl+O or dropped on it, or this
// computer's again.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "history/logs/local_system_log.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/computer_chooser.h"
#include "mainwindow/display_text.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/several_logs.h"
#include "mainwindow/several_logs_read.h"

namespace {

/// The local files and folders a drop carries; none for anything else (a web address, text).
QStringList DroppedLogFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        files.push_back(url.toLocalFile());
    }
    return files;
}

/// Logs to show: one file is shown as it is, several or a folder by computer.
bool AreSeveralLogs(const QStringList& files) {
    return files.size() > 1 || (files.size() == 1 && QFileInfo(files.front()).isDir());
}

}  // namespace

QStringList TFormVantor::AskLogFileByDialog(QWidget* parent) {
    return QFileDialog::getOpenFileNames(
        parent, QStringLiteral("打开日志"), QString(),
        QStringLiteral("事件日志 (*.evtx *.evt);;登录日志 wtmp (wtmp* *.db);;所有文件 (*)"));
}

TFormVantor::ShownLog TFormVantor::ThisComputersLog() {
    // Linux keeps one of several login logs: the notice names the one read.
    return {DefaultSource(), DefaultLogName(), !LocalSystemLogPath().empty(), LogOrigin::Live, {}};
}

void TFormVantor::OpenLogClick() {
    const QStringList files = askLogFile(this);
    if (AreSeveralLogs(files)) {
        openSeveralLogs(files);
    } else if (!files.isEmpty()) {
        openSavedLog(files.front());
    }
}

void TFormVantor::openSavedLog(const QString& file) {
    const QString name = QDir::toNativeSeparators(file);
    ComputerBox->hide();
    openLog({SavedLogSource(SavedLogPath(file)), name, false, LogOrigin::Saved, {}});
}

void TFormVantor::openSeveralLogs(const QStringList& paths) {
    std::vector<std::string> chosen;
    for (const QString& path : paths) chosen.push_back(SavedLogPath(path));
    // Another choice in the meantime replaces the one before, which is read on to its end.
    FGathering = std::make_unique<SeveralLogsRead>(std::move(chosen), FLocalTime);
    connect(FGathering.get(), &SeveralLogsRead::finished, this, &TFormVantor::showSeveralLogs);
}

void TFormVantor::showSeveralLogs() {
    SeveralLogs several = std::move(FGathering->result());
    // Its signal is being delivered: it goes once that is done.
    FGathering.release()->deleteLater();
    if (several.logs == 0) {
        showNotice(FromCp936(FTexts.FNoLogChosen), QStyle::SP_MessageBoxWarning);
        return;
    }
    if (several.logs == 1) {
        openSavedLog(QString::fromUtf8(several.computers.front().logs.files.front()));
        return;
    }
    FSeveralNotice = FromCp936(FTexts.FSeveralLogsRead)
                         .arg(several.logs)
                         .arg(several.computers.size())
                         .arg(several.skipped);
    ComputerBox->setComputers(std::move(several.computers));
    ComputerBox->show();
    openComputer(0);
}

void TFormVantor::openComputer(int index) {
    const ComputerLogs& logs = ComputerBox->computer(index).logs;
    openLog({ComputerLogSource(logs), QString::fromUtf8(logs.computer), false, LogOrigin::Saved,
             FSeveralNotice});
}

void TFormVantor::LiveLogClick() {
    ComputerBox->hide();
    openLog(FLiveLog);
}

void TFormVantor::openLog(ShownLog log) {
    FNextLog = std::move(log);
    TBRefresh->click();
}

void TFormVantor::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedLogFiles(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
}

void TFormVantor::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedLogFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    if (AreSeveralLogs(files)) {
        openSeveralLogs(files);
    } else {
        openSavedLog(files.front());
    }
}
