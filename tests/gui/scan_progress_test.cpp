#include "mainwindow/scan_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

namespace {

/// Reports each step of progress while it reads, and lets the test look at the window after
/// each.
class ReportingSource : public EventSource {
  public:
    std::vector<std::pair<uint64_t, uint64_t>> steps;
    std::function<void()> look = [] {};

    bool Open() override { return true; }
    ReadStatus ReadOlder(LogRecord&) override {
        for (const auto& [done, total] : steps) {
            ReportProgress(done, total);
            look();
        }
        return ReadStatus::End;
    }
    std::string UserOfLastRecord() override { return "N/A"; }
    std::string Problem() const override { return {}; }
    const char* Kind() const override { return "reporting"; }
};

QProgressBar* BarOf(QMainWindow& window) { return window.statusBar()->findChild<QProgressBar*>(); }

TEST(ScanProgress, ShowsHowFarReadingHasComeWithABusyCursorUntilItIsDone) {
    const struct {
        std::vector<std::pair<uint64_t, uint64_t>> steps;
        std::vector<int> maximums, values;
    } cases[] = {
        {{{256, 7857}, {4096, 7857}, {7857, 7857}}, {1000, 1000, 1000}, {32, 521, 1000}},
        {{{1, 0}, {2, 0}}, {0, 0}, {-1, -1}},  // no total: a bar that only moves
        {{{9, 4}}, {1000}, {1000}},
    };
    for (const auto& c : cases) {
        QMainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        std::vector<int> maximums, values;
        {
            ScanProgress progress(window.statusBar(), std::chrono::milliseconds(0));
            ReportingSource source;
            source.SetProgress(progress.Hook());
            source.steps = c.steps;
            source.look = [&] {
                QProgressBar* bar = BarOf(window);
                ASSERT_NE(bar, nullptr);
                EXPECT_TRUE(bar->isVisible());
                ASSERT_NE(QApplication::overrideCursor(), nullptr);
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                maximums.push_back(bar->maximum());
                values.push_back(bar->value());
            };
            LogRecord record;
            source.ReadOlder(record);
        }
        EXPECT_EQ(maximums, c.maximums);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(BarOf(window), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(ScanProgress, ShowsAWindowNotShownYet) {
    QMainWindow window;
    {
        ScanProgress progress(window.statusBar(), std::chrono::milliseconds(0));
        ReportingSource source;
        source.SetProgress(progress.Hook());
        source.steps = {{1, 2}};
        LogRecord record;
        source.ReadOlder(record);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(window.isVisible());
}

TEST(ScanProgress, ShowsNothingForAReadingShorterThanItsDelay) {
    QMainWindow window;
    ScanProgress progress(window.statusBar(), std::chrono::hours(1));
    ReportingSource source;
    source.SetProgress(progress.Hook());
    source.steps = {{1, 2}, {2, 2}};
    source.look = [&] {
        EXPECT_EQ(BarOf(window), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(window.isVisible());
    };
    LogRecord record;
    source.ReadOlder(record);
}

}  // namespace
