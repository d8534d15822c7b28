#pragma once

#include <QMainWindow>
#include <QStyle>
#include <cstdint>
#include <functional>
#include <memory>

#include "history/logs/event_source.h"
#include "history/scan/event_scan.h"
#include "mainwindow/reading_notice.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

class ChartViewSwitch;
class ClockStatusPane;
class QFrame;
class QLabel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class RunTimeChartView;
class SessionTableModel;
class ToolBarPanel;

/// The main window: a tool bar, a page with the session list and the uptime, a page with the
/// run-time chart, and a status bar with a clock and the four summary figures. It is filled by
/// one Refresh while it is built, before it is first shown, and again at every click of
/// TBRefresh. A line above the pages says when the list is incomplete or the log could not be
/// opened.
class TFormVantor : public QMainWindow {
    Q_OBJECT

  public:
    /// Gives a fresh, unopened source of the log to read at each Refresh; never nothing.
    using SourceFactory = std::function<std::unique_ptr<EventSource>()>;

    /// logName names the log in the window's notices.
    /// namesLog: after a read to its end the notice bar names the log read, for a computer
    /// that keeps one of several (Linux's login logs).
    explicit TFormVantor(SourceFactory openSource = DefaultSource(),
                         QString logName = DefaultLogName(), bool namesLog = false,
                         QWidget* parent = nullptr);

    /// The local computer's system log.
    static SourceFactory DefaultSource();
    /// The name of the local computer's system log: its file, or 系统日志 on Windows.
    static QString DefaultLogName();
    /// The text of LabVer once the version is filled in: 版本 followed by the version.
    static QString VersionText();

    /// Writes the log shown, read anew, into path as vantor-report does: CSV with the byte-order
    /// mark, or JSON for a name ending in .json. False, with problem set, when it cannot.
    bool exportList(const QString& path, QString& problem);

    ToolBarPanel* RzToolbar1 = nullptr;
    QToolButton* TBRefresh = nullptr;
    QFrame* RzSpacer1 = nullptr;
    QToolButton* TBHelp = nullptr;
    QToolButton* TBAbout = nullptr;
    QFrame* RzSpacer2 = nullptr;
    QToolButton* TBUpdate = nullptr;
    QToolButton* TBHomePage = nullptr;
    QFrame* RzSpacer3 = nullptr;
    QToolButton* TBExit = nullptr;
    QLabel* LabVer = nullptr;

    QWidget* PanNotice = nullptr;  ///< above the pages, hidden while the log reads whole
    QLabel* ImgNotice = nullptr;   ///< the notice's icon: a warning, or information
    QLabel* LabNotice = nullptr;   ///< the notice's text

    QTabWidget* RzPageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabTime = nullptr;
    QLabel* LabTimeText = nullptr;  ///< the uptime, empty until the first tick of Timer1
    QTableView* RzLWMsg = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label2 = nullptr;
    RunTimeChartView* Chart1 = nullptr;      ///< the run hours of each session
    ChartViewSwitch* ChartSwitch = nullptr;  ///< Chart1 or the hours of each day, week or month

    QStatusBar* RzStatusBar1 = nullptr;
    ClockStatusPane* RzClockStatus1 = nullptr;
    QLabel* RzStatusPane1 = nullptr;  ///< number of sessions
    QLabel* RzStatusPane2 = nullptr;  ///< days spanned
    QLabel* RzStatusPane3 = nullptr;  ///< total run hours
    QLabel* RzStatusPane4 = nullptr;  ///< average run hours per session

    QTimer* Timer1 = nullptr;  ///< the uptime tick, every 1000 ms from the moment of building

  public slots:
    /// Closes the window, which ends the program.
    void TBExitClick();
    /// Reads the log again and refills the list, the user column, the chart and the four
    /// figures.
    void TBRefreshClick();
    /// Writes the time since the system started into LabTimeText.
    void Timer1Timer();
    void TBHomePageClick();
    /// Does nothing: the button is hidden.
    void TBHelpClick();
    void TBUpdateClick();
    /// Shows the About dialog modally over the window, with LabVer's version, until it is
    /// closed.
    void TBAboutClick();
    /// Ctrl+S: asks where, then exportList.
    void ExportClick();

    /// The duration text of Seconds with the window's four suffixes.
    std::string FormatDuration(int64_t Seconds) const;

    /// How the last Refresh read the log: whether it opened, whether to its end, and why not.
    const ScanOutcome& lastScan() const { return FLastScan; }

  private:
    // The widgets as laid out and their colours (form_vantor_widgets.cpp).
    /// LabVer's text as laid out: 版本 and the version macro, which FormCreate fills in.
    static QString LabVerLayoutText();
    void buildToolBar();
    QToolButton* addToolButton(const QString& caption, const char* glyph,
                               void (TFormVantor::*click)());
    QFrame* addSpacer();
    void buildNotice();
    void buildPageControl();
    /// The selected tab's caption in blue, the others in the text colour.
    void colourTabs(int current);
    QWidget* buildListPage();
    QWidget* buildChartPage();
    void buildStatusBar();

    // What the window does with them (UnitFormVantor.cpp).
    void FormCreate();
    /// Reads the log into history, newest session first.
    ScanOutcome ScanEventLog(TSessionList& history);
    /// Completes the history and writes its rows, the user column and FTotalSeconds.
    void FillSessionList();
    /// Replaces the charts' bars: one per session with a boot time, and one per day of the span
    /// (week, month), oldest at the left.
    void FillRunTimeChart();
    /// Writes the four figures of the completed history into the status bar.
    void writeFigures();
    /// Shows text in the notice above the pages, or hides the notice when text is empty.
    void showNotice(const QString& text, QStyle::StandardPixmap icon);
    ListedSessions listedSessions() const;
    UserColumnState userColumn() const;
    void showUserColumn(UserColumnState state);

    SourceFactory FOpenSource;
    QString FLogName;
    bool FNamesLog;
    bool FLogOpened = false;  ///< some Refresh has opened the log, so there is a list to keep
    ScanOutcome FLastScan;
    SessionTableModel* FSessionModel = nullptr;
    int64_t FTotalSeconds = 0;
    VantorTexts FTexts;  ///< the window's text fields, FHomePageUrl to FUserHost
};
