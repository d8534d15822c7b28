// window_start [FILE]: the program itself (RunVantor), which quits once its main window has
// been painted for the first time and prints that moment in nanoseconds since 1970. A script
// that notes the time before starting it gets the time until the window is shown, process
// start and library loading included.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "mainwindow/program_entry.h"

namespace {

/// Waits for the first paint of a main window; the whole window is painted in that same pass,
/// so the moment is taken when the event loop comes round again.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::Paint || !target->isWidgetType()) return false;
        if (qobject_cast<QMainWindow*>(static_cast<QWidget*>(target)->window()) == nullptr) {
            return false;
        }
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, qApp, [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QApplication::quit();
        });
        return false;
    }
};

void WatchForFirstPaint() { qApp->installEventFilter(new FirstPaint); }
Q_COREAPP_STARTUP_FUNCTION(WatchForFirstPaint)

}  // namespace

int main(int argc, char** argv) { return RunVantor(argc, argv); }
