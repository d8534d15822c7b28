// The widgets of the main window, as laid out, and their colours; what they do is in
// UnitFormVantor.cpp.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/background_scan.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/clock_status_pane.h"
#include "mainwindow/computer_chooser.h"
#include "mainwindow/display_text.h"
#include "mainwindow/frame_centring.h"
#include "mainwindow/layout_helpers.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/scan_progress.h"
#include "mainwindow/session_cell_delegate.h"
#include "mainwindow/session_column_widths.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/several_logs_read.h"
#include "mainwindow/tool_bar_panel.h"
#include "mainwindow/uptime_pane_texts.h"
#include "mainwindow/vantor_fonts.h"

namespace {

// Text colour colourTabs gives the tab in front.
const QColor kSelectedTab(0, 0, 255);

// Builds the resource path from the bare name, so "glyph-help" loads ":/vantor/glyph-help.png". A
// name with no such resource yields a null pixmap rather than an error, and the picture simply
// stays blank.
QPixmap Picture(const char* name) {
    return QPixmap(QStringLiteral(":/vantor/") + QLatin1String(name) + QStringLiteral(".png"));
}

QWidget* WhiteWidget(QWidget* parent = nullptr) {
    auto* widget = new QWidget(parent);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::white);
    widget->setPalette(p);
    // A child widget leaves its background to its parent unless told to fill it, so without this
    // the white set in the palette would not be painted.
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel* Emblem(const char* name, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setPixmap(Picture(name));
    // Ends at 40 across and 36 down, which clears the page titles (left edge 48 or 56) and fits
    // the header heights of 40 and 41.
    image->setGeometry(8, 4, 32, 32);
    return image;
}

QLabel* PageTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Set before the caller runs PlaceFixed, which measures the label by its size hint and so by
    // this font.
    label->setFont(LayoutFont(13, true));
    return label;
}

// Stacks a header of fixed height over a body that takes all the remaining height. The layout
// makes both widgets children of the page, so callers may create them without a parent.
QWidget* PageWith(QWidget* header, QWidget* body) {
    QWidget* page = WhiteWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(body, 1);
    return page;
}

/// The list's columns at their widths as laid out; the user column opens at its shown width.
void SetColumnWidths(QHeaderView* columns) {
    for (int c = 0; c < SessionTableModel::ColumnCount; ++c) {
        const int width = kSessionColumns[static_cast<std::size_t>(c)].width;
        // A column whose table width is not positive is skipped and keeps the size the header
        // already gave it.
        if (width > 0) columns->resizeSection(c, width);
    }
}

/// Black on the pale yellow of Windows' own tips, in a thin border: some styles (Wine's and
/// Qt's own Windows style among them) give the tips a grey text on white that can hardly be
/// read, and draw the panel without asking the palette, so a style sheet says it as well.
void UseReadableToolTips() {
    QPalette tips = QToolTip::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        tips.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
        tips.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    QToolTip::setPalette(tips);
    const QString sheet = QStringLiteral(
        "QToolTip { color: black; background-color: #ffffe1; "
        "border: 1px solid #767676; }");
    // Every window built adds the same rule: once is enough, and keeps what else is there.
    if (!qApp->styleSheet().contains(sheet)) qApp->setStyleSheet(qApp->styleSheet() + sheet);
}

/// The keys of the list that move by rows. Home and End select the first and the last row (the
/// view alone would move to the first or last column of a row, which the row selection hides).
/// The first move of the cursor with no row selected selects the current row, which is the
/// first until another is chosen, rather than the one after it.
class ListRowKeys : public QObject {
  public:
    explicit ListRowKeys(QTableView* list) : QObject(list), list_(list) {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        const int rows = list_->model()->rowCount();
        if ((key == Qt::Key_Home || key == Qt::Key_End) && press->modifiers() == Qt::NoModifier) {
            if (rows == 0) return true;
            const int row = key == Qt::Key_Home ? 0 : rows - 1;
            list_->setCurrentIndex(list_->model()->index(row, list_->currentIndex().column()));
            list_->selectRow(row);
            return true;
        }
        if (key != Qt::Key_Down && key != Qt::Key_Up) return false;
        if (list_->selectionModel()->hasSelection() || list_->model()->rowCount() == 0) {
            return false;
        }
        const QModelIndex current = list_->currentIndex();
        list_->selectRow(current.isValid() ? current.row() : 0);
        return true;
    }

  private:
    // The list is this object's parent and deletes it, so the pointer is not owned here.
    QTableView* list_;
};

}  // namespace

QString TFormVantor::LabVerLayoutText() { return QStringLiteral("版本 $V$"); }

TFormVantor::TFormVantor(SourceFactory openSource, QString logName, bool namesLog, LogOrigin origin,
                         QWidget* parent)
    : QMainWindow(parent),
      askLogFile(AskLogFileByDialog),
      FLog{std::move(openSource), std::move(logName), namesLog, origin, {}},
      FLiveLog(origin == LogOrigin::Live ? FLog : ThisComputersLog()) {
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

    addShortcuts();
    UseReadableToolTips();
    setAcceptDrops(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFormVantor::Timer1Timer);
    Timer1->start();

    // A smaller screen gets a smaller window, frame and all, once the frame is known.
    resize(673, 475);
    CentreByFrame(this, [this] { return screen()->availableGeometry(); });

    FormCreate();
}

void TFormVantor::addShortcuts() {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* refresh = new QShortcut(keys, this);
        connect(refresh, &QShortcut::activated, this, &TFormVantor::TBRefreshClick);
    }
    // Actions of the window, so that their keys work anywhere in it and the menu shows them.
    const auto action = [this](const QString& text, const QKeySequence& keys,
                               void (TFormVantor::*triggered)()) {
        auto* act = new QAction(text, this);
        act->setShortcut(keys);
        act->setShortcutVisibleInContextMenu(true);
        connect(act, &QAction::triggered, this, triggered);
        return act;
    };
    ActOpenLog =
        action(QStringLiteral("打开日志…"), QKeySequence::Open, &TFormVantor::OpenLogClick);
    ActExport = action(QStringLiteral("导出…"), QKeySequence::Save, &TFormVantor::ExportClick);
    addAction(ActOpenLog);
    addAction(ActExport);
    // Ctrl+C copies only where the list has the focus.
    ActCopy = action(QStringLiteral("复制"), QKeySequence::Copy, &TFormVantor::CopyRowsClick);
    ActCopy->setShortcutContext(Qt::WidgetShortcut);
    RzLWMsg->addActions({ActOpenLog, ActExport, ActCopy});
    RzLWMsg->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Ctrl+S is the list's export; the chart's picture is the page's own "save as".
    ActSaveChart =
        action(QStringLiteral("保存图表为 PNG/SVG…"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFormVantor::SaveChartClick);
    // Its key works wherever the focus is while the chart page is shown, the page's tab too.
    addAction(ActSaveChart);
    ActSaveChart->setEnabled(RzPageControl1->currentWidget() == TabSheet2);
    connect(RzPageControl1, &QTabWidget::currentChanged, ActSaveChart,
            [this] { ActSaveChart->setEnabled(RzPageControl1->currentWidget() == TabSheet2); });
    ChartSwitch->addAction(ActSaveChart);
    ChartSwitch->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The layout has to be set before the first button is added, because addToolButton and addSpacer
// append to RzToolbar1->layout(). The order of the calls is therefore the order from left to
// right.
void TFormVantor::buildToolBar() {
    RzToolbar1 = new ToolBarPanel;
    RzToolbar1->setFixedHeight(60);
    auto* row = new QHBoxLayout(RzToolbar1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // openLog presses this button with click(), which a disabled button ignores.
    TBRefresh =
        addToolButton(QStringLiteral("刷新(&R)"), "glyph-refresh", &TFormVantor::TBRefreshClick);
    RzSpacer1 = addSpacer();
    TBHelp = addToolButton(QStringLiteral("帮助(&H)"), "glyph-help", &TFormVantor::TBHelpClick);
    // A hidden widget takes no room in a layout, so About follows the first spacer directly.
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
    // Takes up the spare width so that the rest stays packed to the left. The visible items need 5
    // × 80 + 3 × 25 + 82 = 557 pixels, which leaves 116 of the initial 673.
    row->addStretch(1);
}

// The button is connected to a slot of this window and appended to the tool bar's row, whose
// layout must exist by now.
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
    // The #PanNotice selector below matches this name, which keeps the background and border off
    // the label and link inside the strip.
    PanNotice->setObjectName(QStringLiteral("PanNotice"));
    PanNotice->setAttribute(Qt::WA_StyledBackground);
    PanNotice->setStyleSheet(
        QStringLiteral("#PanNotice { background: #fff4c2; border-bottom: 1px solid #d9b64c; }"));
    auto* row = new QHBoxLayout(PanNotice);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    ImgNotice = new QLabel;
    ImgNotice->setAlignment(Qt::AlignTop);
    row->addWidget(ImgNotice);
    LabNotice = new QLabel;
    LabNotice->setWordWrap(true);
    // The text is shown as it is, so angle brackets in a reason are not taken for markup.
    LabNotice->setTextFormat(Qt::PlainText);
    // The reason can be copied, to look it up or to report it.
    LabNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The strip's background is a fixed pale yellow, so the text colour is fixed too; a dark
    // theme's light text would be hard to read on it.
    SetTextColour(LabNotice, Qt::black);
    row->addWidget(LabNotice, 1);
    LinkLiveLog = new QToolButton;
    LinkLiveLog->setText(QStringLiteral("读取本机日志"));
    LinkLiveLog->setAutoRaise(true);
    LinkLiveLog->setCursor(Qt::PointingHandCursor);
    QFont underlined = LinkLiveLog->font();
    underlined.setUnderline(true);
    LinkLiveLog->setFont(underlined);
    LinkLiveLog->setStyleSheet(QStringLiteral("QToolButton { color: #0000ff; border: none; }"));
    connect(LinkLiveLog, &QToolButton::clicked, this, &TFormVantor::LiveLogClick);
    row->addWidget(LinkLiveLog, 0, Qt::AlignTop);
    // Hidden on its own account as well as with the strip: showing PanNotice later does not bring
    // the link back until it is shown itself.
    LinkLiveLog->hide();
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
    // Adding the first tab made it current before the signal was connected, so the first colouring
    // has to be done by hand.
    colourTabs(RzPageControl1->currentIndex());
}

// Recolours every tab on each change, so the one just left gets the plain text colour back.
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
    LabTime = new QLabel(UptimeCaption(), Panel1);
    PlaceFixed(LabTime, 288, 16, 121, 14);
    LabTimeText = new QLabel(Panel1);
    SetTextColour(LabTimeText, QColor(128, 0, 0));
    PlaceFixed(LabTimeText, 416, 16, 233, LabTime->height());

    FSessionModel = new SessionTableModel(this, FTexts);
    RzLWMsg = new QTableView;
    RzLWMsg->setModel(FSessionModel);
    RzLWMsg->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzLWMsg->setSelectionMode(QAbstractItemView::SingleSelection);
    RzLWMsg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzLWMsg->setShowGrid(true);
    RzLWMsg->setWordWrap(false);
    RzLWMsg->setSortingEnabled(false);
    setUpListKeys();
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
    SetColumnWidths(columns);
    RzLWMsg->setItemDelegate(new SessionCellDelegate(RzLWMsg));
    FColumnWidths =
        new SessionColumnWidths(RzLWMsg, FromCp936(DefaultVantorTexts().FStatusRunningWhenSaved));
    // The chooser of a computer above the list, while several logs are shown.
    auto* listArea = new QWidget;
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    ComputerBox = new ComputerChooser(FTexts, listArea);
    ComputerBox->hide();
    connect(ComputerBox, &ComputerChooser::chosen, this, &TFormVantor::openComputer);
    listLayout->addWidget(ComputerBox);
    listLayout->addWidget(RzLWMsg, 1);
    return PageWith(Panel1, listArea);
}

void TFormVantor::setUpListKeys() {
    // Tab leaves the list for the next control; the arrows move from row to row.
    RzLWMsg->setTabKeyNavigation(false);
    new ListRowKeys(RzLWMsg);
}

QWidget* TFormVantor::buildChartPage() {
    Panel2 = WhiteWidget();
    Panel2->setFixedHeight(41);
    Image2 = Emblem("emblem-chart", Panel2);
    Label2 = PageTitle(QStringLiteral("运行时间图表"), Panel2);
    PlaceFixed(Label2, 56, 13, 273, 16);
    Chart1 = new RunTimeChartView;
    ChartSwitch = new ChartViewSwitch(Chart1, FTexts);
    // The chooser comes from ChartSwitch but sits in the page header. It is moved to Panel2 before
    // it is placed, as its coordinates are relative to that panel; at 340 it starts just right of
    // the title's 56 + 273 = 329.
    ChartSwitch->chooser()->setParent(Panel2);
    PlaceFixed(ChartSwitch->chooser(), 340, 9, 96, 24);
    return PageWith(Panel2, ChartSwitch);
}

void TFormVantor::buildStatusBar() {
    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setSizeGripEnabled(true);
    RzClockStatus1 = new ClockStatusPane;
    RzClockStatus1->setFixedWidth(150);
    RzStatusBar1->addWidget(RzClockStatus1);
    // Panes and widths are paired by index, and the loop's 4 must match the length of both arrays.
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
