// The window under Qt's offscreen platform: one Refresh, as a click of TBRefresh runs it, over
// an in-memory log of 1,000 to 100,000 sessions. Timed until the read on its own thread has
// filled the window and the events the fill posts are handled, so that the list page is laid
// out and painted again too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <memory>

#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/vantor_fonts.h"
#include "memory_source.h"

namespace {

void BM_WindowRefresh(benchmark::State& state) {
    const MemoryLog log = MakeSyntheticLog(static_cast<std::size_t>(state.range(0)), 3);
    TFormVantor window([&log] { return std::make_unique<MemorySource>(log); });
    QEventLoop filled;
    QObject::connect(&window, &TFormVantor::readFinished, &filled, &QEventLoop::quit);
    window.show();
    filled.exec();
    QApplication::processEvents();
    for (auto _ : state) {
        window.TBRefreshClick();
        filled.exec();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WindowRefresh)
    ->ArgName("sessions")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(LayoutFont(11));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
