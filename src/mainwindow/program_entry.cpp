#include "mainwindow/program_entry.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <iostream>

#include "history/logs/local_system_log.h"
#include "history/logs/login/journal_log.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/display_probe.h"
#include "mainwindow/display_text.h"
#include "mainwindow/reading_notice.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/vantor_fonts.h"
#include "report/report_main.h"
#include "report/standard_streams.h"

namespace {

constexpr int kDone = 0;
constexpr int kCannotOpen = 1;
constexpr int kUsage = 2;

void ShowAsAsked(TFormVantor& window) {
    const QByteArray show = qgetenv("VANTOR_SHOW");
    if (show == "chart") window.RzPageControl1->setCurrentIndex(1);
    if (show == "about") QTimer::singleShot(0, window.TBAbout, &QToolButton::click);
    if (show == "keys") {
        // The list with the focus once filled, its first row chosen by a Down as a user would.
        QObject::connect(
            &window, &TFormVantor::readFinished, window.RzLWMsg,
            [list = window.RzLWMsg] {
                list->setFocus();
                QCoreApplication::postEvent(
                    list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
            },
            Qt::SingleShotConnection);
    }
}

}  // namespace

void FillCannotOpenBox(QMessageBox& box, const QString& file,
                       std::span<const ReadProblem> problems) {
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Vantor"));
    box.setText(QStringLiteral("无法打开日志文件“%1”。").arg(file));
    box.setInformativeText(QStringLiteral("原因：") + ReasonText(problems) + QStringLiteral("。"));
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
}

int RunVantor(int argc, char** argv) {
    std::string file;
    bool journal = false;
    CLI::App cli{
        "Shows when this computer was switched on and off: a window with the sessions as a "
        "list, a bar chart of run hours and four summary figures, read from this computer's "
        "system log or from a saved log.",
        "vantor"};
    cli.add_option("FILE", file,
                   "A saved log to show instead: a Windows .evt or .evtx file, a wtmp file or a "
                   "wtmpdb database, recognised by its content")
        ->excludes(cli.add_flag("--journal", journal,
                                "Show this computer's systemd journal instead (Linux)"));
    cli.set_version_flag("--version", TFormVantor::VersionText().toStdString(),
                         "Print the version the window shows and exit");
    cli.footer(
        "Without a usable display it prints the session table of vantor-report instead.\n"
        "Exit status: 0 done, 1 FILE cannot be opened or is not a log, 2 a usage error; "
        "without a display, those of vantor-report.");
    // As in vantor-report: a path that starts with a slash stays a path on Windows too.
    cli.allow_windows_style_options(false);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        AttachParentConsole();
        std::cout << cli.help();
        return kDone;
    } catch (const CLI::CallForVersion& e) {
        AttachParentConsole();
        std::cout << e.what() << '\n';
        return kDone;
    } catch (const CLI::ParseError& e) {
        std::cerr << "vantor: " << e.what() << '\n' << cli.help();
        return kUsage;
    }
    // An empty name is a mistake, not a wish for this computer's log.
    if (cli.count("FILE") > 0 && file.empty()) {
        std::cerr << "vantor: FILE is empty: name a log, or give none for this computer's\n"
                  << cli.help();
        return kUsage;
    }

    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        std::cerr << "vantor: " << problem << "; printing the session table instead\n";
        PrepareStandardStreams();
        return RunReport(argc, argv, std::cout, std::cerr);
    }
    // The command line is vantor's alone: Qt is given none of it to read options from.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setFont(LayoutFont(11));
    // Every window and box of the program carries its icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantor/vantor.png")));

    const bool saved = !file.empty();
    QString logName = saved ? QString::fromUtf8(file) : TFormVantor::DefaultLogName();
    TFormVantor::SourceFactory source = saved ? SavedLogSource(file) : TFormVantor::DefaultSource();
    if (journal) {
        if (!MakeJournalLog({})) {
            std::cerr << "vantor: the systemd journal is read on Linux only\n";
            return kCannotOpen;
        }
        logName = QStringLiteral("systemd 日志");
        source = [] { return MakeJournalLog({}); };
    }
    // Linux keeps one of several login logs, and the journal besides: the window names the one
    // it read. Windows has one System log.
    const bool namesLog = !saved && (journal || !LocalSystemLogPath().empty());
    TFormVantor window(std::move(source), logName, namesLog,
                       saved ? LogOrigin::Saved : LogOrigin::Live);
    // What is asked is set up before the window shows: showing it may deliver the end of a
    // short read at once.
    if (!saved) {
        ShowAsAsked(window);
        window.show();
        return app.exec();
    }
    // A saved log is shown once it opens. One it cannot open is refused in a box, and the window
    // is never shown. The first Refresh, started while the window was built, is the check, so
    // that the log is read once at start.
    QObject::connect(
        &window, &TFormVantor::logOpened, &window,
        [&window] {
            ShowAsAsked(window);
            window.show();
        },
        Qt::SingleShotConnection);
    QObject::connect(
        &window, &TFormVantor::readFinished, &window,
        [&window, &logName] {
            if (window.lastScan().opened) return;
            QMessageBox box;
            FillCannotOpenBox(box, logName, window.lastScan().problem);
            box.exec();
            QApplication::exit(kCannotOpen);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
