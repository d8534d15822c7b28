#include "mainwindow/program_entry.h"

#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <iostream>

#include "history/log_file.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/vantor_fonts.h"
#include "report/report_main.h"

namespace {

bool DisplayAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

/// Stands for a saved log that could be opened at start but no longer at a later Refresh, so
/// that the Refresh shows an empty history as for any log that cannot be opened.
class VanishedLog : public EventSource {
  public:
    explicit VanishedLog(std::string problem) : problem_(std::move(problem)) {}
    bool Open() override { return false; }
    ReadStatus ReadOlder(LogRecord&) override { return ReadStatus::Failed; }
    std::string UserOfLastRecord() override { return "N/A"; }
    std::string Problem() const override { return problem_; }
    const char* Kind() const override { return "file"; }

  private:
    std::string problem_;
};

std::unique_ptr<EventSource> OpenSavedLog(const std::string& path) {
    std::string error;
    std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    if (!source) return std::make_unique<VanishedLog>(error);
    return source;
}

/// Why the saved log cannot be shown, or empty when it can.
std::string SavedLogProblem(const std::string& path) {
    std::string error;
    std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    if (source && !source->Open()) error = source->Problem();
    return error;
}

void ShowAsAsked(TFormVantor& window) {
    const QByteArray show = qgetenv("VANTOR_SHOW");
    if (show == "chart") window.RzPageControl1->setCurrentIndex(1);
    if (show == "about") QTimer::singleShot(0, window.TBAbout, &QToolButton::click);
}

}  // namespace

int RunVantor(int argc, char** argv) {
    if (!DisplayAvailable()) {
        std::cerr << "vantor: no display available; printing the session table instead\n";
        return RunReport(argc, argv, std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    app.setFont(LayoutFont(11));
    const QStringList args = QApplication::arguments();

    TFormVantor::SourceFactory openSource = TFormVantor::DefaultSource();
    if (args.size() > 1) {
        const std::string path = args[1].toLocal8Bit().toStdString();
        if (const std::string problem = SavedLogProblem(path); !problem.empty()) {
            QMessageBox::critical(nullptr, QStringLiteral("Vantor"),
                                  args[1] + QStringLiteral(": ") + QString::fromStdString(problem));
            return 1;
        }
        openSource = [path] { return OpenSavedLog(path); };
    }
    TFormVantor window(std::move(openSource));
    window.show();
    ShowAsAsked(window);
    return app.exec();
}
