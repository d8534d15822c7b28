// window_start [FILE]: the program itself (RunVantor), which prints two moments in nanoseconds
// since 1970, each on a line of its own, and quits: when its main window was first painted
// (empty, while the log is read) and when it was painted with the full list. A script that
// notes the time before starting it gets both times from the start, process start and library
// loading included.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/program_entry.h"

namespace {

long long NowNs() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

/// Notes the main window's first paint as it starts, then waits for its first paint once the
/// read is over: a window is painted whole in one pass, so that moment is taken when the event
/// loop comes round again. Quits from inside the loop: Qt 6 ignores a quit before it runs.
class WindowPaints : public QObject {
  public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::Paint || !target->isWidgetType() || pending_) return false;
        const auto* window = qobject_cast<TFormVantor*>(static_cast<QWidget*>(target)->window());
        if (window == nullptr) return false;
        if (firstPaint_ == 0) firstPaint_ = NowNs();
        if (window->reading()) return false;
        pending_ = true;
        QTimer::singleShot(0, qApp, [this] {
            std::printf("%lld\n%lld\n", firstPaint_, NowNs());
            std::fflush(stdout);
            QApplication::quit();
        });
        return false;
    }

  private:
    long long firstPaint_ = 0;
    bool pending_ = false;
};

void WatchForPaints() { qApp->installEventFilter(new WindowPaints); }
Q_COREAPP_STARTUP_FUNCTION(WatchForPaints)

}  // namespace

int main(int argc, char** argv) { return RunVantor(argc, argv); }
