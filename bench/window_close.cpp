// window_close [FILE]: the program itself (RunVantor), whose main window is closed a second
// after the start (VANTOR_CLOSE_AFTER_MS milliseconds, where set), as a user would close it
// during a long read. It prints that moment in
// nanoseconds since 1970 and whether the log was still being read (1 or 0), each on a line of
// its own; a script that notes when the process has ended gets how long the close took.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/program_entry.h"

namespace {

void CloseAfterASecond() {
    bool set = false;
    const int after = qEnvironmentVariableIntValue("VANTOR_CLOSE_AFTER_MS", &set);
    QTimer::singleShot(set ? after : 1000, qApp, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TFormVantor*>(widget);
            if (window == nullptr) continue;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n%d\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        window->reading() ? 1 : 0);
            std::fflush(stdout);
            window->close();
        }
    });
}
Q_COREAPP_STARTUP_FUNCTION(CloseAfterASecond)

}  // namespace

int main(int argc, char** argv) { return RunVantor(argc, argv); }
