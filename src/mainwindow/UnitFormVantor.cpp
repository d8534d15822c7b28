#include "mainwindow/UnitFormVantor.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "history/logs/local_system_log.h"
#include "history/scan/event_scan.h"
#include "history/session_history.h"
#include "history/time/durations.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "mainwindow/UnitFormAbout.h"
#include "mainwindow/background_scan.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/display_text.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/scan_progress.h"
#include "mainwindow/session_column_widths.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/several_logs_read.h"
#include "mainwindow/uptime_pane_texts.h"
#include "mainwindow/url_opening.h"
#include "refresh/session_rows.h"
#include "report/report_export.h"
#include "shared/UPub_Version.h"
#include "shared/native_path.h"

namespace {

// The macro is replaced in the code page 936 form of the text, hence the conversion there and
// back.
QString WithVersion(const QString& text) {
    return FromCp936(ReplaceVersionMacro(ToCp936(text), VANTOR_VERSION));
}

}  // namespace

// Hands out the function rather than a source, so that each read can open the log anew.
TFormVantor::SourceFactory TFormVantor::DefaultSource() { return MakeLocalSystemLog; }

QString TFormVantor::DefaultLogName() {
    const std::string path = LocalSystemLogPath();
    // Without a path there is no file to name, and a general "system log" stands in the notice.
    if (path.empty()) return QStringLiteral("系统日志");
    // Linux keeps one of several login logs: the notice names the kind read with the file.
    return QStringLiteral("%1（%2）")
        .arg(QString::fromLocal8Bit(path), QString::fromLatin1(MakeLocalSystemLog()->Kind()));
}

QString TFormVantor::VersionText() { return WithVersion(LabVerLayoutText()); }

void TFormVantor::FormCreate() {
    FTexts = DefaultVantorTexts();
    FLocalTime = LocalTimeRule::ThisComputer();
    LabVer->setText(WithVersion(LabVer->text()));
    TBRefresh->click();
}

// A width of 0 stands for a hidden column, the same form that showUserColumn takes.
UserColumnState TFormVantor::userColumn() const {
    const QHeaderView* columns = RzLWMsg->horizontalHeader();
    const bool hidden = columns->isSectionHidden(SessionTableModel::User);
    return {hidden ? 0 : columns->sectionSize(SessionTableModel::User)};
}

void TFormVantor::showUserColumn(UserColumnState state) {
    QHeaderView* columns = RzLWMsg->horizontalHeader();
    // A hidden section is the column at width 0 that cannot be dragged open: QHeaderView offers
    // no handle for it. A shown one has no limit.
    if (state.width == 0) {
        columns->hideSection(SessionTableModel::User);
        return;
    }
    columns->showSection(SessionTableModel::User);
    columns->resizeSection(SessionTableModel::User, state.width);
    // The list keeps its size, but its columns' room is another now.
    FColumnWidths->share();
}

// Defined here, where BackgroundScan and ScanProgress are complete types, as a unique_ptr needs in
// order to delete them.
TFormVantor::~TFormVantor() = default;

void TFormVantor::closeEvent(QCloseEvent* event) {
    FProgress.reset();
    FReading.reset();
    FExport.reset();
    FGathering.reset();
    QMainWindow::closeEvent(event);
}

void TFormVantor::TBRefreshClick() {
    // A Refresh during a read starts it again rather than queueing another: the one under way
    // stops at its next record, before the next one opens the log.
    FProgress.reset();
    FReading.reset();
    const ShownLog& log = FNextLog ? *FNextLog : FLog;
    FReading = std::make_unique<BackgroundScan>(
        log.open, FLocalTime,
        BackgroundScan::FillTexts{FTexts, RegionalTimeSeparator(), log.origin});
    FProgress = std::make_unique<ScanProgress>(RzStatusBar1);
    connect(FReading.get(), &BackgroundScan::opened, this, &TFormVantor::logOpened);
    // A saved log that opened is the one shown: while it is read, the pane waits for its end
    // rather than going on with this computer's uptime.
    if (log.origin == LogOrigin::Saved) {
        connect(FReading.get(), &BackgroundScan::opened, this, [this] {
            LabTime->setText(LogEndCaption());
            LabTimeText->clear();
        });
    }
    connect(FReading.get(), &BackgroundScan::progressed, this,
            [this](quint64 done, quint64 total) { FProgress->Show(done, total); });
    connect(FReading.get(), &BackgroundScan::finished, this, &TFormVantor::ScanDone);
}

void TFormVantor::ScanDone() {
    const std::unique_ptr<BackgroundScan> read = std::move(FReading);
    FProgress.reset();
    const ScanOutcome& scan = read->outcome();
    // Another log is shown once it opens; one that cannot be opened leaves the log shown.
    std::optional<ShownLog> refused;
    if (FNextLog) {
        if (scan.opened) {
            FLog = std::move(*FNextLog);
        } else {
            refused = std::move(*FNextLog);
        }
        FNextLog.reset();
    }
    // A log that cannot be opened now leaves what an earlier Refresh read on the screen: an
    // empty list would look like a log without sessions.
    const bool keepPrevious = !scan.opened && FLogOpened;
    if (!keepPrevious) {
        TDateTime boot = 0, shutdown = 0;
        if (const QModelIndexList rows = RzLWMsg->selectionModel()->selectedRows();
            !rows.isEmpty() && static_cast<std::size_t>(rows.front().row()) < FSessions.count()) {
            const TVantorData& selected = FSessions[static_cast<std::size_t>(rows.front().row())];
            boot = selected.BootTime;
            shutdown = selected.ShutdownTime;
        }
        FSessions = std::move(read->sessions());
        RefreshFill& fill = read->fill();
        FillSessionList(fill.list, read->timeSeparator());
        FillRunTimeChart(std::move(fill.chart), std::move(fill.days), std::move(fill.users));
        writeFigures(fill.summary);
        selectSession(boot, shutdown);
    }
    FLogOpened = FLogOpened || scan.opened;
    if (scan.opened) showLogKind(scan);
    showReadingNotice(scan, keepPrevious, refused ? &*refused : nullptr);
    FLastScan = scan;
    emit readFinished();
}

void TFormVantor::showReadingNotice(const ScanOutcome& scan, bool keptPrevious,
                                    const ShownLog* refused) {
    const QString problem =
        ReadingNotice(scan, refused ? refused->name : FLog.name, listedSessions(), keptPrevious,
                      refused ? FLog.name : QString());
    const bool saved = showsSavedLog();
    if (problem.isEmpty() && (FLog.namesLog || saved)) {
        showNotice(FLog.readNotice.isEmpty() ? QStringLiteral("读取的日志：%1").arg(FLog.name)
                                             : FLog.readNotice,
                   QStyle::SP_MessageBoxInformation);
    } else {
        // A log read to its end has nothing wrong: its notice only tells.
        showNotice(problem, scan.opened && scan.complete ? QStyle::SP_MessageBoxInformation
                                                         : QStyle::SP_MessageBoxWarning);
    }
    LinkLiveLog->setVisible(saved);
}

void TFormVantor::showLogKind(const ScanOutcome& scan) {
    if (!showsSavedLog()) {
        setWindowTitle(QStringLiteral("Vantor"));
        // Back from a saved log, the uptime at once rather than the log's end for a second.
        if (LabTime->text() != UptimeCaption()) {
            LabTime->setText(UptimeCaption());
            Timer1Timer();
        }
        return;
    }
    setWindowTitle(QStringLiteral("Vantor - ") + QFileInfo(FLog.name).fileName());
    LabTime->setText(LogEndCaption());
    LabTimeText->setText(LogEndText(scan.newestStamp, FLocalTime, RegionalTimeSeparator()));
}

void TFormVantor::selectSession(TDateTime boot, TDateTime shutdown) {
    const int rows = FSessionModel->rowCount();
    for (int row = 0; (IsTimeSet(boot) || IsTimeSet(shutdown)) && row < rows; ++row) {
        const TVantorData& session = FSessions[static_cast<std::size_t>(row)];
        // A session still running when it was selected may have ended since: its boot names it.
        const bool same = IsTimeSet(boot)
                              ? session.BootTime == boot
                              : !IsTimeSet(session.BootTime) && session.ShutdownTime == shutdown;
        if (!same) continue;
        RzLWMsg->selectRow(row);
        RzLWMsg->scrollTo(FSessionModel->index(row, SessionTableModel::Boot));
        return;
    }
    // Nothing selected: the first row is the current one, framed while the list has the focus.
    if (rows > 0) {
        RzLWMsg->selectionModel()->setCurrentIndex(FSessionModel->index(0, SessionTableModel::Boot),
                                                   QItemSelectionModel::NoUpdate);
    }
}

// The order of the panes is the order of the captions and tips in figures.
void TFormVantor::writeFigures(const SummaryFigures& figures) {
    QLabel* panes[] = {RzStatusPane1, RzStatusPane2, RzStatusPane3, RzStatusPane4};
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        panes[i]->setText(FromCp936(figures.captions[i]));
        panes[i]->setToolTip(FromCp936(figures.tips[i]));
    }
}

void TFormVantor::showNotice(const QString& text, QStyle::StandardPixmap icon) {
    ImgNotice->setPixmap(style()->standardIcon(icon).pixmap(16, 16));
    LabNotice->setText(text);
    PanNotice->setHidden(text.isEmpty());
}

// Takes the last row as the oldest session, so it relies on the list running from newest to
// oldest. The time is the text the model displays, and the notice therefore writes it just as the
// list does.
ListedSessions TFormVantor::listedSessions() const {
    ListedSessions listed;
    listed.count = FSessionModel->rowCount();
    // An empty list returns here, before count - 1 could become row -1.
    if (listed.count == 0) return listed;
    const auto oldest = [&](int column) {
        return FSessionModel->index(listed.count - 1, column).data().toString();
    };
    listed.oldestTime = oldest(SessionTableModel::Boot);
    // A session without a boot time has an empty cell there, and its shutdown time takes its
    // place.
    if (listed.oldestTime.isEmpty()) listed.oldestTime = oldest(SessionTableModel::Shutdown);
    return listed;
}

void TFormVantor::FillSessionList(SessionListFill& fill, char timeSeparator) {
    FSessionModel->setSessions(FSessions, std::move(fill.compactRows), timeSeparator);
    showUserColumn(NextUserColumnState(userColumn(), fill.historyWasEmpty, fill.noUser));
}

void TFormVantor::FillRunTimeChart(std::vector<ChartPoint> sessions, std::vector<DayPoint> days,
                                   UserTimes users) {
    ChartSwitch->setHistory(std::move(sessions), std::move(days), std::move(users));
}

std::string TFormVantor::FormatDuration(int64_t Seconds) const {
    // The leading :: is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    return ::FormatDuration(Seconds, FTexts.suffixes);
}

void TFormVantor::Timer1Timer() {
    if (showsSavedLog() || LabTime->text() != UptimeCaption()) return;
    const uint64_t seconds = std::min<uint64_t>(SecondsSinceSystemStart(), INT64_MAX);
    LabTimeText->setText(FromCp936(FormatDuration(static_cast<int64_t>(seconds))));
}

void TFormVantor::openUrl(const std::string& url) { OpenUrlOrSay(this, QUrl(FromCp936(url))); }

void TFormVantor::TBHomePageClick() { openUrl(FTexts.FHomePageUrl); }

void TFormVantor::TBHelpClick() {}

void TFormVantor::TBUpdateClick() { openUrl(FTexts.FUpdateUrl); }

void TFormVantor::TBAboutClick() {
    TFormAbout about(this);
    // LabVer has had its version macro replaced since FormCreate. The label is fitted again
    // because the new text may be wider than the one it was built with.
    about.Label2->setText(LabVer->text());
    about.Label2->adjustSize();
    about.exec();
}

void TFormVantor::TBExitClick() { close(); }

namespace {

// The format a file name asks for; CSV unless it ends in .json, .html or .htm.
ReportKind ExportKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("json")) return ReportKind::Json;
    if (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm"))
        return ReportKind::Html;
    return ReportKind::Csv;
}

}  // namespace

void TFormVantor::exportList(const QString& path) {
    FExport.reset();
    const ReportKind kind = ExportKindOf(path);
    // Written on the reading thread, read here once it has finished.
    auto reason = std::make_shared<ReadProblems>();
    FExport = std::make_unique<BackgroundScan>(
        FLog.open,
        [reason, kind, target = SavedLogPath(path), localTime = FLocalTime,
         offset = ComputeLocalOffset(), texts = FTexts, separator = RegionalTimeSeparator(),
         origin = FLog.origin,
         name = FLog.name.toStdString()](EventSource& source, const std::function<void()>&) {
            const ReportInput input{source, localTime, offset, texts, separator,
                                    origin, name,      {},     {},    {}};
            ExportReport(input, kind, target, *reason);
            if (source.Cancelled()) {
                std::error_code ignored;
                std::filesystem::remove(NativePath(target), ignored);
            }
        });
    connect(FExport.get(), &BackgroundScan::finished, this, [this, reason, path] {
        const std::unique_ptr<BackgroundScan> done = std::move(FExport);
        QString problem;
        if (!reason->empty()) {
            problem = QStringLiteral("无法导出到“%1”。原因：").arg(QDir::toNativeSeparators(path)) +
                      ReasonText(*reason) + QStringLiteral("。");
            QMessageBox::warning(this, QStringLiteral("导出"), problem);
        } else {
            showNotice(QStringLiteral("已导出到“%1”。").arg(QDir::toNativeSeparators(path)),
                       QStyle::SP_MessageBoxInformation);
        }
        emit exported(problem);
    });
}

void TFormVantor::CopyRowsClick() {
    QStringList lines;
    for (const QModelIndex& selected : RzLWMsg->selectionModel()->selectedRows()) {
        QStringList cells;
        for (int c = 0; c < FSessionModel->columnCount(); ++c) {
            if (c == SessionTableModel::Marker || RzLWMsg->columnWidth(c) == 0) continue;
            cells.push_back(FSessionModel->index(selected.row(), c).data().toString());
        }
        lines.push_back(cells.join(QLatin1Char('\t')));
    }
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + '\n');
}

void TFormVantor::ExportClick() {
    // Named for the day it is written, so that exports of several days sit side by side.
    const QString suggested =
        QStringLiteral("vantor-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate));
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("导出"), suggested,
                                     QStringLiteral("CSV (*.csv);;JSON (*.json);;HTML (*.html)"));
    if (!path.isEmpty()) exportList(path);
}
