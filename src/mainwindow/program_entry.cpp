#include "mainwindow/program_entry.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/display_probe.h"
#include "mainwindow/display_text.h"
#include "mainwindow/qt_translations.h"
#include "mainwindow/reading_notice.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/vantor_fonts.h"
#include "report/command_line.h"
#include "report/log_choice.h"
#include "report/report_main.h"
#include "report/standard_streams.h"
#include "shared/native_path.h"

namespace {

/// text with each line break as a space.
QString OneLine(QString text) {
    for (const QChar breaks : {QChar(QChar::LineFeed), QChar(QChar::CarriageReturn),
                               QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        text.replace(breaks, QChar(QChar::Space));
    }
    return text;
}

/// True when VANTOR_SHOW asks for the notice on standard output instead of on the screen.
bool NoticeAsked() { return qgetenv("VANTOR_SHOW") == "notice"; }

/// Prints text on one line of standard output, UTF-8, for a test or a script to read.
void PrintNotice(const QString& text) {
    AttachParentConsole();
    std::cout << OneLine(text).toUtf8().toStdString() << std::endl;
}

void ShowAsAsked(TFormVantor& window) {
    const QByteArray show = qgetenv("VANTOR_SHOW");
    if (show == "chart") window.RzPageControl1->setCurrentIndex(1);
    if (show == "users") {
        // The chart page on each account's signed-in hours a day.
        window.RzPageControl1->setCurrentIndex(1);
        window.ChartSwitch->showView(ChartViewSwitch::UsersPerDay);
    }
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
    if (NoticeAsked()) {
        // What the notice bar says once the read has ended, and then the end a user's close
        // would give.
        QObject::connect(
            &window, &TFormVantor::readFinished, &window,
            [&window] {
                PrintNotice(window.LabNotice->text());
                window.close();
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

CommandLineSyntax WindowCommandLineSyntax() {
    CommandLineSyntax syntax;
    syntax.program = "vantor";
    syntax.description =
        "Shows when this computer was switched on and off: a window with the sessions as a "
        "list, a bar chart of run hours and four summary figures, read from this computer's "
        "system log or from a saved log.";
    syntax.fileHelp =
        "A saved log to show instead: a Windows .evt or .evtx file, a wtmp file or a wtmpdb "
        "database, recognised by its content. Several logs, or folders of them, are shown by "
        "the computer each belongs to, chosen above the list";
    syntax.journalHelp = "Show this computer's systemd journal instead (Linux)";
    syntax.journalFolderHelp =
        "Show the systemd journal files of a folder instead, such as a copied /var/log/journal; "
        "with FILE, a wtmp or wtmpdb, split its sessions by that journal's sleeps (Linux)";
    syntax.severalLogs = true;
    syntax.versionFlags = "--version";
    syntax.versionText = TFormVantor::VersionText().toStdString();
    syntax.versionHelp = "Print the version the window shows and exit";
    syntax.footer =
        "Without a usable display it prints the session table of vantor-report instead.\n\n"
        "Exit status: 0 done, 1 FILE cannot be opened or is not a log, 2 a usage error; "
        "without a display, those of vantor-report.";
    return syntax;
}

namespace {

// The help and the version print on the console the program was started from.
int Answer(const std::string& text) {
    AttachParentConsole();
    std::cout << text;
    return kExitDone;
}

// A usage error, with the help after it.
int UsageFailure(const CommandLine& line) {
    std::cerr << "vantor: " << line.text << '\n' << line.help;
    return kExitUsage;
}

// The chosen log as the window shows it: its name in the notices, and whether a read names it.
struct WindowLog {
    QString name;
    bool namesLog = false;
};

WindowLog WindowLogOf(const LogChoice& choice) {
    switch (choice.kind) {
        case LogKind::File:
        case LogKind::JournalFolder:
            return {QString::fromUtf8(choice.path), false};
        case LogKind::Journal:
            return {QStringLiteral("systemd 日志"), true};
        default:
            // This computer's log, the window's only other choice. Linux keeps one of several
            // login logs, and the journal besides: the window names the one it read. Windows
            // has one System log.
            return {TFormVantor::DefaultLogName(), !ChosenLogPath(choice).empty()};
    }
}

// Shows the window over the chosen log until it is closed; returns the exit status.
int ShowWindow(char** argv, const LogChoice& choice) {
    // The command line is vantor's alone: Qt is given none of it to read options from.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    InstallQtChineseTranslations(app);
    app.setFont(LayoutFont(11));
    // Every window and box of the program carries its icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantor/vantor.png")));

    // Several logs, or a folder, are shown by computer once the window has opened this
    // computer's log, whose read the first of them stops.
    std::error_code ec;
    const bool several = choice.kind == LogKind::Logs ||
                         (choice.kind == LogKind::File && choice.journalFolder.empty() &&
                          std::filesystem::is_directory(NativePath(choice.path), ec));
    if (several) {
        TFormVantor window;
        QStringList paths;
        for (const std::string& path :
             choice.kind == LogKind::Logs ? choice.paths : std::vector<std::string>{choice.path}) {
            paths.push_back(QString::fromUtf8(path));
        }
        window.openSeveralLogs(paths);
        ShowAsAsked(window);
        window.show();
        return app.exec();
    }
    const WindowLog log = WindowLogOf(choice);
    TFormVantor window(ChosenLogSource(choice), log.name, log.namesLog, choice.Origin());
    // What is asked is set up before the window shows: showing it may deliver the end of a
    // short read at once.
    if (choice.Origin() == LogOrigin::Live) {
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
        [&window, &log] {
            if (window.lastScan().opened) return;
            QMessageBox box;
            FillCannotOpenBox(box, log.name, window.lastScan().problem);
            // Asked for the notice, the box's words are it.
            if (NoticeAsked()) {
                PrintNotice(box.text() + box.informativeText());
            } else {
                box.exec();
            }
            QApplication::exit(kExitCannotOpen);
        },
        Qt::SingleShotConnection);
    return app.exec();
}

}  // namespace

int RunVantor(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(WindowCommandLineSyntax(), argc, argv);
    if (line.ask == CommandLine::Ask::UsageError) return UsageFailure(line);
    if (line.ask != CommandLine::Ask::Run) return Answer(line.text);

    if (const std::string problem = DisplayProblem(); !problem.empty()) {
        std::cerr << "vantor: " << problem << "; printing the session table instead\n";
        PrepareStandardStreams();
        ReportStreams streams;
        streams.program = "vantor";
        return RunReport(argc, argv, std::cout, std::cerr, streams);
    }
    const LogChoice choice = ChooseLog(line.log, StandardInputUse::None);
    // Where no journal is read, asking for it is refused before a window shows.
    const bool journal = choice.kind == LogKind::Journal || choice.kind == LogKind::JournalFolder;
    if (ReadProblem problem; journal && !MakeChosenLog(choice, problem)) {
        std::cerr << "vantor: " << ProblemText(problem, ProblemLanguage::English) << '\n';
        return kExitCannotOpen;
    }
    return ShowWindow(argv, choice);
}
