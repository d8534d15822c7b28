#include "mainwindow/UnitFormVantor.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "history/logs/local_system_log.h"
#include "history/scan/event_scan.h"
#include "history/session_history.h"
#include "history/time/durations.h"
#include "history/time/local_clock.h"
#include "history/time/local_time_rule.h"
#include "mainwindow/UnitFormAbout.h"
#include "mainwindow/clock_status_pane.h"
#include "mainwindow/display_text.h"
#include "mainwindow/frame_centring.h"
#include "mainwindow/layout_helpers.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/scan_progress.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/tool_bar_panel.h"
#include "mainwindow/vantor_fonts.h"
#include "refresh/chart_points.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "shared/UPub_Version.h"

namespace {

const QColor kSelectedTab(0, 0, 255);

QPixmap Picture(const char* name) {
    return QPixmap(QStringLiteral(":/vantor/") + QLatin1String(name) + QStringLiteral(".png"));
}

QWidget* WhiteWidget(QWidget* parent = nullptr) {
    auto* widget = new QWidget(parent);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::white);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel* Emblem(const char* name, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setPixmap(Picture(name));
    image->setGeometry(8, 4, 32, 32);
    return image;
}

QLabel* PageTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(LayoutFont(13, true));
    return label;
}

QString LabVerLayoutText() { return QStringLiteral("版本 $V$"); }

QString WithVersion(const QString& text) {
    return FromCp936(ReplaceVersionMacro(ToCp936(text), VANTOR_VERSION));
}

QWidget* PageWith(QWidget* header, QWidget* body) {
    QWidget* page = WhiteWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(body, 1);
    return page;
}

}  // namespace

TFormVantor::SourceFactory TFormVantor::DefaultSource() { return MakeLocalSystemLog; }

QString TFormVantor::DefaultLogName() {
    const std::string path = LocalSystemLogPath();
    return path.empty() ? QStringLiteral("系统日志") : QString::fromLocal8Bit(path);
}

QString TFormVantor::VersionText() { return WithVersion(LabVerLayoutText()); }

TFormVantor::TFormVantor(SourceFactory openSource, QString logName, QWidget* parent)
    : QMainWindow(parent), FOpenSource(std::move(openSource)), FLogName(std::move(logName)) {
    setWindowTitle(QStringLiteral("Vantor"));
    setWindowIcon(QIcon(Picture("vantor")));
    setFont(LayoutFont(11));
    QPalette windowColour = palette();
    windowColour.setColor(QPalette::Window, windowColour.color(QPalette::Base));
    setPalette(windowColour);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolBar();
    column->addWidget(RzToolbar1);
    buildNotice();
    column->addWidget(PanNotice);

    buildPageControl();
    column->addWidget(RzPageControl1, 1);
    setCentralWidget(client);
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormVantor::Timer1Timer);
    Timer1->start();

    resize(673, 475);
    CentreByFrame(this, [this] { return screen()->availableGeometry(); });

    FormCreate();
}

void TFormVantor::FormCreate() {
    FTexts = DefaultVantorTexts();
    LocalOffsetRule = LocalTimeRule::ThisComputer();
    // The version first: a long first Refresh shows the window before it is filled.
    LabVer->setText(WithVersion(LabVer->text()));
    TBRefresh->click();
}

void TFormVantor::buildToolBar() {
    RzToolbar1 = new ToolBarPanel;
    RzToolbar1->setFixedHeight(60);
    auto* row = new QHBoxLayout(RzToolbar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    TBRefresh =
        addToolButton(QStringLiteral("刷新(&R)"), "glyph-refresh", &TFormVantor::TBRefreshClick);
    RzSpacer1 = addSpacer();
    TBHelp = addToolButton(QStringLiteral("帮助(&H)"), "glyph-help", &TFormVantor::TBHelpClick);
    TBHelp->hide();
    TBAbout = addToolButton(QStringLiteral("关于(&A)"), "glyph-about", &TFormVantor::TBAboutClick);
    RzSpacer2 = addSpacer();
    TBUpdate =
        addToolButton(QStringLiteral("升级(&U)"), "glyph-update", &TFormVantor::TBUpdateClick);
    TBHomePage =
        addToolButton(QStringLiteral("主页(&H)"), "glyph-homepage", &TFormVantor::TBHomePageClick);
    RzSpacer3 = addSpacer();
    TBExit = addToolButton(QStringLiteral("退出(&E)"), "glyph-exit", &TFormVantor::TBExitClick);

    LabVer = new QLabel(LabVerLayoutText(), RzToolbar1);
    LabVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabVer->setFixedWidth(82);
    row->addWidget(LabVer);
    row->addStretch(1);
}

QToolButton* TFormVantor::addToolButton(const QString& caption, const char* glyph,
                                        void (TFormVantor::*click)()) {
    auto* button = new QToolButton(RzToolbar1);
    button->setText(caption);
    button->setIcon(QIcon(Picture(glyph)));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(80, 60);
    connect(button, &QToolButton::clicked, this, click);
    RzToolbar1->layout()->addWidget(button);
    return button;
}

QFrame* TFormVantor::addSpacer() {
    auto* spacer = new QFrame(RzToolbar1);
    spacer->setFrameShape(QFrame::VLine);
    spacer->setFrameShadow(QFrame::Sunken);
    spacer->setFixedSize(25, 50);
    RzToolbar1->layout()->addWidget(spacer);
    return spacer;
}

void TFormVantor::buildNotice() {
    PanNotice = new QWidget;
    PanNotice->setObjectName(QStringLiteral("PanNotice"));
    PanNotice->setAttribute(Qt::WA_StyledBackground);
    PanNotice->setStyleSheet(
        QStringLiteral("#PanNotice { background: #fff4c2; border-bottom: 1px solid #d9b64c; }"));
    auto* row = new QHBoxLayout(PanNotice);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    LabNotice = new QLabel;
    LabNotice->setWordWrap(true);
    LabNotice->setTextFormat(Qt::PlainText);
    // The reason can be copied, to look it up or to report it.
    LabNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetTextColour(LabNotice, Qt::black);
    row->addWidget(LabNotice, 1);
    PanNotice->hide();
}

void TFormVantor::buildPageControl() {
    RzPageControl1 = new QTabWidget;
    RzPageControl1->tabBar()->setFont(LayoutFont(11, true));
    QPalette around = RzPageControl1->palette();
    around.setColor(QPalette::Window, QColor(0xe3, 0xe3, 0xe3));
    RzPageControl1->setPalette(around);
    RzPageControl1->setAutoFillBackground(true);
    TabSheet1 = buildListPage();
    TabSheet2 = buildChartPage();
    RzPageControl1->addTab(TabSheet1, QStringLiteral("日志"));
    RzPageControl1->addTab(TabSheet2, QStringLiteral("图表"));
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TFormVantor::colourTabs);
    colourTabs(RzPageControl1->currentIndex());
}

void TFormVantor::colourTabs(int current) {
    for (int i = 0; i < RzPageControl1->count(); ++i) {
        RzPageControl1->tabBar()->setTabTextColor(
            i, i == current ? kSelectedTab : palette().color(QPalette::WindowText));
    }
}

QWidget* TFormVantor::buildListPage() {
    Panel1 = WhiteWidget();
    Panel1->setFixedHeight(40);
    Image1 = Emblem("emblem-log", Panel1);
    Label1 = PageTitle(QStringLiteral("开机/关机日志"), Panel1);
    PlaceFixed(Label1, 48, 13, 145, 16);
    LabTime = new QLabel(QStringLiteral(" Windows已运行时间:"), Panel1);
    PlaceFixed(LabTime, 288, 16, 121, 14);
    LabTimeText = new QLabel(Panel1);
    SetTextColour(LabTimeText, QColor(128, 0, 0));
    PlaceFixed(LabTimeText, 416, 16, 233, LabTime->height());

    FSessionModel = new SessionTableModel(this);
    RzLWMsg = new QTableView;
    RzLWMsg->setModel(FSessionModel);
    RzLWMsg->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzLWMsg->setSelectionMode(QAbstractItemView::SingleSelection);
    RzLWMsg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzLWMsg->setShowGrid(true);
    RzLWMsg->setWordWrap(false);
    RzLWMsg->setSortingEnabled(false);
    // The selection keeps its colour when the list loses the focus.
    QPalette list = RzLWMsg->palette();
    list.setColor(QPalette::Base, Qt::white);
    list.setColor(QPalette::Text, Qt::black);
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        list.setColor(QPalette::Inactive, role, list.color(QPalette::Active, role));
    }
    RzLWMsg->setPalette(list);

    // Fixed row heights keep a list of 100,000 rows as quick as a short one.
    QHeaderView* rows = RzLWMsg->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(RzLWMsg->fontMetrics().height() + 3);

    QHeaderView* columns = RzLWMsg->horizontalHeader();
    columns->setMinimumSectionSize(0);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setStretchLastSection(true);
    for (int c = 0; c < SessionTableModel::ColumnCount; ++c) {
        const int width = kSessionColumns[static_cast<std::size_t>(c)].width;
        if (width > 0) columns->resizeSection(c, width);
    }
    return PageWith(Panel1, RzLWMsg);
}

QWidget* TFormVantor::buildChartPage() {
    Panel2 = WhiteWidget();
    Panel2->setFixedHeight(41);
    Image2 = Emblem("emblem-chart", Panel2);
    Label2 = PageTitle(QStringLiteral("运行时间图表"), Panel2);
    PlaceFixed(Label2, 56, 13, 273, 16);
    Chart1 = new RunTimeChartView;
    return PageWith(Panel2, Chart1);
}

void TFormVantor::buildStatusBar() {
    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setSizeGripEnabled(true);
    RzClockStatus1 = new ClockStatusPane;
    RzClockStatus1->setFixedWidth(150);
    RzStatusBar1->addWidget(RzClockStatus1);
    QLabel** panes[] = {&RzStatusPane1, &RzStatusPane2, &RzStatusPane3, &RzStatusPane4};
    const int widths[] = {100, 100, 100, 200};
    for (int i = 0; i < 4; ++i) {
        *panes[i] = new QLabel;
        (*panes[i])->setFixedWidth(widths[i]);
        RzStatusBar1->addWidget(*panes[i]);
    }
    // Like the panes of a narrow window, the last ones are cut off rather than widening it.
    RzStatusBar1->setMinimumWidth(1);
    setStatusBar(RzStatusBar1);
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
    showNotice(ReadingNotice(scan, FLogName, listedSessions(), keepPrevious));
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
    }
}

void TFormVantor::showNotice(const QString& text) {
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

void TFormVantor::FillRunTimeChart() { Chart1->setPoints(RunTimeChartPoints(SessionHistory)); }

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
