#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QStyle>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "history/logs/event_source.h"
#include "history/scan/event_scan.h"
#include "history/session_history.h"
#include "history/time/local_time_rule.h"
#include "mainwindow/log_source_factory.h"
#include "mainwindow/reading_notice.h"
#include "refresh/refresh_pipeline.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

class BackgroundScan;
class ChartViewSwitch;
class ComputerChooser;
class ClockStatusPane;
class ScanProgress;
class SessionColumnWidths;
class QAction;
class QFrame;
class QLabel;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class RunTimeChartView;
class SessionTableModel;
class SeveralLogsRead;
class ToolBarPanel;

/// The main window: a tool bar, a page with the session list and the uptime, a page with the
/// run-time chart, and a status bar with a clock and the four summary figures. A Refresh starts
/// while it is built and again at every click of TBRefresh (F5, Ctrl+R); each reads the log off
/// the window's thread, so that the window answers meanwhile, and fills it once read. A line
/// above the pages says when the list is incomplete or the log could not be opened. It shows
/// this computer's log or a saved one, and can open another at any time (Ctrl+O, or a file
/// dropped on it) and go back to this computer's.
class TFormVantor : public QMainWindow {
    Q_OBJECT

  public:
    /// Gives a fresh, unopened source of the log to read at each Refresh.
    using SourceFactory = LogSourceFactory;

    /// Asks the user for saved logs to open; none when none was chosen.
    using LogFileQuestion = std::function<QStringList(QWidget* parent)>;

    /// logName names the log in the window's notices.
    /// namesLog: after a read to its end the notice bar names the log read, for a computer
    /// that keeps one of several (Linux's login logs).
    /// origin: a saved log (logName its file) is shown as one: the title names its file, the
    /// uptime pane tells when the log ends, and the notice names it with a way back to this
    /// computer's log: openSource when it is live, else DefaultSource.
    explicit TFormVantor(SourceFactory openSource = DefaultSource(),
                         QString logName = DefaultLogName(), bool namesLog = false,
                         LogOrigin origin = LogOrigin::Live, QWidget* parent = nullptr);
    /// Stops a read under way at its next record.
    ~TFormVantor() override;

    /// The local computer's system log.
    static SourceFactory DefaultSource();
    /// The name of the local computer's system log: its file, or 系统日志 on Windows.
    static QString DefaultLogName();
    /// The text of LabVer once the version is filled in: 版本 followed by the version.
    static QString VersionText();

    /// Starts writing the log shown, read anew off the window's thread, into path as
    /// vantor-report does: CSV with the byte-order mark, JSON for a name ending in .json, the
    /// HTML page for .html or .htm. An export under way stops first, and its file, which would
    /// hold a part of the log, is removed. When it ends, a failure is said in a box, in Chinese,
    /// the file written in the notice, and exported tells.
    void exportList(const QString& path);
    /// Writes the chart page's chart into path: as drawn on the screen, as PNG; or, for a name
    /// ending in .svg while the days are shown, the days as the HTML page draws them. The file
    /// written is told in the notice, a failure in a box, in Chinese, and returned (empty once
    /// written).
    QString saveChart(const QString& path);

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

    QWidget* PanNotice = nullptr;        ///< above the pages, hidden while the log reads whole
    QLabel* ImgNotice = nullptr;         ///< the notice's icon: a warning, or information
    QLabel* LabNotice = nullptr;         ///< the notice's text
    QToolButton* LinkLiveLog = nullptr;  ///< 读取本机日志, at the notice's end while a saved log
                                         ///< is shown

    QTabWidget* RzPageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabTime = nullptr;
    /// The uptime, empty until the first tick of Timer1; for a saved log, the time of its
    /// newest record, which Timer1 leaves alone.
    QLabel* LabTimeText = nullptr;
    ComputerChooser* ComputerBox = nullptr;  ///< above the list, while several logs are shown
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
    /// The actions of the list's right-click menu, with their shortcuts.
    QAction* ActOpenLog = nullptr;
    QAction* ActExport = nullptr;
    QAction* ActCopy = nullptr;
    QAction* ActSaveChart = nullptr;  ///< the chart page's right-click menu

    /// What Ctrl+O asks: the file dialog, unless replaced (by the tests).
    LogFileQuestion askLogFile;

  public slots:
    /// Closes the window, which ends the program.
    void TBExitClick();
    /// Starts reading the log again, off the window's thread (a read under way stops first);
    /// once read, the list, the user column, the chart and the four figures are refilled and
    /// the selected session stays selected where the new list holds it.
    void TBRefreshClick();
    /// Writes the time since the system started into LabTimeText, while this computer's log is
    /// shown.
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
    /// Ctrl+O: asks for saved logs by askLogFile, then openSavedLog for one, openSeveralLogs
    /// for more.
    void OpenLogClick();
    /// Ctrl+C in the list: the selected rows onto the clipboard, a line each, the shown
    /// columns' texts apart by tabs.
    void CopyRowsClick();
    /// Ctrl+Shift+S on the chart page: asks where, suggesting PNG (SVG too for the days), then
    /// saveChart.
    void SaveChartClick();
    /// Shows the saved log in file instead of the log shown, read by one Refresh. When it
    /// cannot be opened, the window keeps the log and the list it showed and says so.
    void openSavedLog(const QString& file);
    /// Shows the logs that files and folders hold, by computer: the 计算机 chooser above the list
    /// names every computer with its figures, and the list, the chart and the status bar show
    /// the one chosen, its logs read as one; the notice tells how many logs and computers were
    /// read and how many files skipped. One log alone is shown as openSavedLog shows it; none,
    /// said in the notice, changes nothing.
    void openSeveralLogs(const QStringList& paths);
    /// LinkLiveLog: shows this computer's log again.
    void LiveLogClick();

    /// The duration text of Seconds with the window's four suffixes.
    std::string FormatDuration(int64_t Seconds) const;

    /// How the last Refresh read the log: whether it opened, whether to its end, and why not.
    const ScanOutcome& lastScan() const { return FLastScan; }
    /// A Refresh is reading the log, or several logs are looked at before they are shown; the
    /// window shows what the read before filled in.
    bool reading() const { return FReading != nullptr || FGathering != nullptr; }
    /// An export is writing its file.
    bool exporting() const { return FExport != nullptr; }
    /// Whether the log shown is a saved one.
    bool showsSavedLog() const { return FLog.origin == LogOrigin::Saved; }

  signals:
    /// The log of the Refresh under way opened; it is still being read.
    void logOpened();
    /// A Refresh read the log and filled the window (or kept the list, when the log did not
    /// open): lastScan() tells how.
    void readFinished();
    /// An export has ended: problem is empty once the file is written, else what its box said.
    void exported(const QString& problem);

  protected:
    /// Closing (or 退出) ends a read under way at once.
    void closeEvent(QCloseEvent* event) override;
    /// A drop of one local file opens it as openSavedLog does, of several or of a folder as
    /// openSeveralLogs does; anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    /// A log the window can show: its sources, its name in the notices, whether a whole read
    /// names it there, and whose it is.
    struct ShownLog {
        SourceFactory open;
        QString name;
        bool namesLog = false;
        LogOrigin origin = LogOrigin::Live;
        QString readNotice;  ///< the notice of a read to its end, where not the log's name
    };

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
    /// F5 and Ctrl+R refresh as Alt+R does; Ctrl+S exports; Ctrl+O opens another log. The
    /// list's right-click menu offers those two and 复制 (Ctrl+C), each with its keys shown.
    void addShortcuts();
    /// Tab moves on from the list; the first Down selects the first row; Home and End the first
    /// and the last.
    void setUpListKeys();

    // Which log it shows (form_vantor_log_choice.cpp).
    /// The file dialog of Ctrl+O.
    static QStringList AskLogFileByDialog(QWidget* parent);
    /// This computer's log as DefaultSource and DefaultLogName give it.
    static ShownLog ThisComputersLog();
    /// Shows the logs FGathering has read, by computer.
    void showSeveralLogs();
    /// Shows the computer at index of ComputerBox's list.
    void openComputer(int index);

    // What the window does with them (UnitFormVantor.cpp).
    void FormCreate();
    /// Fills the window from the read just finished.
    void ScanDone();
    /// Selects the row of the session that starts at boot (or, without a boot, ends at
    /// shutdown), where the list holds it; else makes the first row the current one.
    void selectSession(TDateTime boot, TDateTime shutdown);
    /// Opens url, or says in a box that nothing opened it.
    void openUrl(const std::string& url);
    /// Makes the next Refresh read log, and shows it from then on if it opens.
    void openLog(ShownLog log);
    /// The title and the uptime pane for the log shown, after a Refresh that opened it.
    void showLogKind(const ScanOutcome& scan);
    /// The notice after a Refresh; refused is the log it could not open in place of the one shown.
    void showReadingNotice(const ScanOutcome& scan, bool keptPrevious, const ShownLog* refused);
    /// Writes the rows of the completed history and the user column.
    void FillSessionList(SessionListFill& fill, char timeSeparator);
    /// Replaces the charts' bars: one per session with a boot time, one per day of the span
    /// (week, month), oldest at the left, and the accounts' signed-in times of each.
    void FillRunTimeChart(std::vector<ChartPoint> sessions, std::vector<DayPoint> days,
                          UserTimes users);
    /// Writes the four figures of the completed history into the status bar.
    void writeFigures(const SummaryFigures& figures);
    /// Shows text in the notice above the pages, or hides the notice when text is empty.
    void showNotice(const QString& text, QStyle::StandardPixmap icon);
    ListedSessions listedSessions() const;
    UserColumnState userColumn() const;
    void showUserColumn(UserColumnState state);

    ShownLog FLog;                     ///< the log shown
    ShownLog FLiveLog;                 ///< this computer's log, to go back to
    QString FSeveralNotice;            ///< what the notice says of the several logs last read
    std::optional<ShownLog> FNextLog;  ///< the log the next Refresh tries in place of FLog
    bool FLogOpened = false;  ///< some Refresh has opened the log, so there is a list to keep
    ScanOutcome FLastScan;
    TSessionList FSessions;  ///< the sessions of the list, as the last Refresh that filled it read
    /// How the window's reads turn stamps into local times: this computer's zone from FormCreate.
    LocalTimeRule FLocalTime = LocalTimeRule::Fixed(0);
    std::unique_ptr<BackgroundScan> FReading;     ///< the Refresh under way
    std::unique_ptr<ScanProgress> FProgress;      ///< what the status bar shows of it
    std::unique_ptr<BackgroundScan> FExport;      ///< the export under way
    std::unique_ptr<SeveralLogsRead> FGathering;  ///< several logs looked at, before they show
    SessionTableModel* FSessionModel = nullptr;
    SessionColumnWidths* FColumnWidths = nullptr;  ///< the list's, which it owns
    VantorTexts FTexts;  ///< the window's text fields, FHomePageUrl to FUserHost
};
