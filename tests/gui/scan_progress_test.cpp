/*
 * Drives a ScanProgress on the status bar of a real QMainWindow and checks what a user would see:
 * a progress bar, a label with the reading text and the application's override cursor. The delay
 * given to the constructor sets the case: zero shows at the first Show, 20 ms leaves it to the
 * event loop, an hour keeps the display away. The object lives in an inner block, so the lines
 * after the block check what its destructor leaves.
 */
#include "mainwindow/scan_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <utility>
#include <vector>

namespace {

// Null means the status bar holds no bar at all; one that was only hidden would still be found.
QProgressBar* BarOf(QMainWindow& window) { return window.statusBar()->findChild<QProgressBar*>(); }

bool SaysReading(QMainWindow& window) {
    for (const QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("正在读取…") && label->isVisible()) return true;
    }
    return false;
}

TEST(ScanProgress, ShowsHowFarReadingHasComeWithABusyCursorUntilItIsDone) {
    // The bar counts in thousandths and rounds down: 256 of 7857 is 32.58, so 32. A done beyond
    // its total, 9 of 4, stops at 1000. With a total of 0 the maximum is 0 and the bar has no
    // value, which Qt reports as -1.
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
        window.statusBar();  // made before the window is shown, as the main window's is
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        std::vector<int> maximums, values;
        {
            ScanProgress progress(window.statusBar(), std::chrono::milliseconds(0));
            for (const auto& [done, total] : c.steps) {
                progress.Show(done, total);
                QProgressBar* bar = BarOf(window);
                ASSERT_NE(bar, nullptr);
                EXPECT_TRUE(bar->isVisible());
                EXPECT_TRUE(SaysReading(window));
                ASSERT_NE(QApplication::overrideCursor(), nullptr);
                // The window still takes input: busy, not waiting.
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
                maximums.push_back(bar->maximum());
                values.push_back(bar->value());
            }
        }
        EXPECT_EQ(maximums, c.maximums);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(BarOf(window), nullptr);
        EXPECT_FALSE(SaysReading(window));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(ScanProgress, ShowsAReadingThatTellsNoProgressOnceItsDelayIsOver) {
    QMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        ScanProgress progress(window.statusBar(), std::chrono::milliseconds(20));
        EXPECT_FALSE(SaysReading(window));
        // Show is not called in this test, so only the event loop that qWaitFor runs can bring the
        // display up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return SaysReading(window); }));
        ASSERT_NE(BarOf(window), nullptr);
        EXPECT_EQ(BarOf(window)->maximum(), 0);
    }
    EXPECT_FALSE(SaysReading(window));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ScanProgress, ShowsAWindowNotShownYet) {
    QMainWindow window;
    {
        ScanProgress progress(window.statusBar(), std::chrono::milliseconds(0));
        // The window was not shown before, so the display has to bring it up, and it stays up
        // afterwards.
        progress.Show(1, 2);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(window.isVisible());
}

TEST(ScanProgress, ShowsNothingForAReadingShorterThanItsDelay) {
    QMainWindow window;
    {
        ScanProgress progress(window.statusBar(), std::chrono::hours(1));
        for (const auto& [done, total] : {std::pair<uint64_t, uint64_t>{1, 2}, {2, 2}}) {
            progress.Show(done, total);
            EXPECT_EQ(BarOf(window), nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_FALSE(window.isVisible());
        }
    }
    QTest::qWait(10);
    EXPECT_EQ(BarOf(window), nullptr);
}

}  // namespace
