#include "mainwindow/UnitFormVantor.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "history/logs/local_system_log.h"
#include "history/scan/event_scan.h"
#include "history/session_history.h"
#include "history/time/durations.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "mainwindow/UnitFormAbout.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/display_text.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/scan_progress.h"
#include "mainwindow/session_table_model.h"
#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "report/report_export.h"
#include "shared/UPub_Version.h"

namespace {

QString WithVersion(const QString& text) {
    return FromCp936(ReplaceVersionMacro(ToCp936(text), VANTOR_VERSION));
}

}  // namespace

TFormVantor::SourceFactory TFormVantor::DefaultSource() { return MakeLocalSystemLog; }

QString TFormVantor::DefaultLogName() {
    const std::string path = LocalSystemLogPath();
    if (path.empty()) return QStringLiteral("系统日志");
    // Linux keeps one of several login logs: the notice names the kind read with the file.
    return QStringLiteral("%1（%2）")
        .arg(QString::fromLocal8Bit(path), QString::fromLatin1(MakeLocalSystemLog()->Kind()));
}

QString TFormVantor::VersionText() { return WithVersion(LabVerLayoutText()); }

void TFormVantor::FormCreate() {
    FTexts = DefaultVantorTexts();
    LocalOffsetRule = LocalTimeRule::ThisComputer();
    // The version first: a long first Refresh shows the window before it is filled.
    LabVer->setText(WithVersion(LabVer->text()));
    TBRefresh->click();
}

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
}

void TFormVantor::TBRefreshClick() {
    TSessionList scanned;
    const ScanOutcome scan = ScanEventLog(scanned);
    // A log that cannot be opened now leaves what an earlier Refresh read on the screen: an
    // empty list would look like a log without sessions.
    const bool keepPrevious = !scan.opened && FLogOpened;
    if (!keepPrevious) {
        SessionHistory = std::move(scanned);
        FillSessionList();
        FillRunTimeChart();
        writeFigures();
    }
    FLogOpened = FLogOpened || scan.opened;
    const QString problem = ReadingNotice(scan, FLogName, listedSessions(), keepPrevious);
    if (problem.isEmpty() && FNamesLog) {
        showNotice(QStringLiteral("读取的日志：%1").arg(FLogName),
                   QStyle::SP_MessageBoxInformation);
    } else {
        showNotice(problem, QStyle::SP_MessageBoxWarning);
    }
    FLastScan = scan;
}

ScanOutcome TFormVantor::ScanEventLog(TSessionList& history) {
    const std::unique_ptr<EventSource> source = FOpenSource();
    ScanProgress progress(RzStatusBar1);
    source->SetProgress(progress.Hook());
    return ::ScanEventLog(*source, LocalOffsetRule, history);
}

void TFormVantor::writeFigures() {
    const SummaryFigures figures = ComputeSummary(SessionHistory, FTotalSeconds, FTexts);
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

ListedSessions TFormVantor::listedSessions() const {
    ListedSessions listed;
    listed.count = FSessionModel->rowCount();
    if (listed.count == 0) return listed;
    const auto oldest = [&](int column) {
        return FSessionModel->index(listed.count - 1, column).data().toString();
    };
    listed.oldestTime = oldest(SessionTableModel::Boot);
    if (listed.oldestTime.isEmpty()) listed.oldestTime = oldest(SessionTableModel::Shutdown);
    return listed;
}

void TFormVantor::FillSessionList() {
    SessionListFill fill = CompleteSessions(SessionHistory, FTexts, RegionalTimeSeparator());
    FSessionModel->setRows(std::move(fill.rows));
    showUserColumn(NextUserColumnState(userColumn(), fill.historyWasEmpty, fill.noUser));
    FTotalSeconds = fill.totalSeconds;
}

void TFormVantor::FillRunTimeChart() {
    ChartSwitch->setHistory(RunTimeChartPoints(SessionHistory),
                            DayPoints(SessionHistory, LocalOffsetRule));
}

std::string TFormVantor::FormatDuration(int64_t Seconds) const {
    return ::FormatDuration(Seconds, FTexts.suffixes);
}

void TFormVantor::Timer1Timer() {
    const uint64_t seconds = std::min<uint64_t>(SecondsSinceSystemStart(), INT64_MAX);
    LabTimeText->setText(FromCp936(FormatDuration(static_cast<int64_t>(seconds))));
}

void TFormVantor::TBHomePageClick() {
    QDesktopServices::openUrl(QUrl(FromCp936(FTexts.FHomePageUrl)));
}

void TFormVantor::TBHelpClick() {}

void TFormVantor::TBUpdateClick() { QDesktopServices::openUrl(QUrl(FromCp936(FTexts.FUpdateUrl))); }

void TFormVantor::TBAboutClick() {
    TFormAbout about(this);
    about.Label2->setText(LabVer->text());
    about.Label2->adjustSize();
    about.exec();
}

void TFormVantor::TBExitClick() { close(); }

bool TFormVantor::exportList(const QString& path, QString& problem) {
    const std::unique_ptr<EventSource> source = FOpenSource();
    const ReportInput input{*source,
                            LocalOffsetRule,
                            ComputeLocalOffset(),
                            FTexts,
                            RegionalTimeSeparator(),
                            FLogName.toStdString(),
                            {},
                            {}};
    const ReportKind kind = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)
                                ? ReportKind::Json
                                : ReportKind::Csv;
    std::string reason;
    if (ExportReport(input, kind, path.toLocal8Bit().toStdString(), reason)) return true;
    problem = QString::fromStdString(reason);
    return false;
}

void TFormVantor::ExportClick() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出"), QString(),
                                                      QStringLiteral("CSV (*.csv);;JSON (*.json)"));
    if (path.isEmpty()) return;
    QString problem;
    if (!exportList(path, problem)) QMessageBox::warning(this, QStringLiteral("导出"), problem);
}
