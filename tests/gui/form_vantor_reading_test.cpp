/*
 * Tests the window while a log is still being read, and what becomes of a read that is closed or
 * refreshed away. The sources come from HeldLogs, which stops a read at a gate: a test waits until
 * held() is 1, acts on the window, then calls release() and AwaitRead before it checks the result.
 * Waiting goes through QTest::qWaitFor, which keeps the event loop running, so the window can
 * answer meanwhile. The calls() and cancelled() counters tell whether a read was started again,
 * ended early or left alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "gui_fixtures.h"
#include "held_logs.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/uptime_pane_texts.h"

namespace {

// Counts only a label that is really visible, so the window has to be shown before this can be
// true.
bool SaysReading(const TFormVantor& w) {
    for (const QLabel* label : w.RzStatusBar1->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("正在读取…") && label->isVisible()) return true;
    }
    return false;
}

// Newest entry first, and later than everything in FiveSessionLog, so it can be put in front of
// that log.
const LogEntries kOneSession = {Shutdown("2024-03-11 18:00:00"), Boot("2024-03-11 09:00:00")};

}  // namespace

TEST(FormVantorReading, ShowsTheWindowAndAnswersWhileTheLogIsRead) {
    HeldLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; }));
    EXPECT_TRUE(w.reading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return SaysReading(w); }));
    // The window takes input and keeps time meanwhile.
    QTest::mouseClick(w.RzPageControl1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w.RzPageControl1->tabBar()->tabRect(1).center());
    EXPECT_EQ(w.RzPageControl1->currentIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.LabTimeText->text().isEmpty(); }, 3000));
    // No row appears before the read is over. The rows come together after the release.
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 0);

    logs.release();
    AwaitRead(w);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
    EXPECT_EQ(w.RzStatusPane1->text(), QStringLiteral("记录数:5"));
    EXPECT_FALSE(SaysReading(w));
    // The read ended because it was released, not because the clicks on the window cancelled it.
    EXPECT_EQ(logs.cancelled(), 0);
}

TEST(FormVantorReading, ASavedLogBeingReadIsNotCaptionedAsTheUptime) {
    HeldLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory(), QStringLiteral("saved.evtx"), true, LogOrigin::Saved);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.LabTime->text() == LogEndCaption(); }));
    // A tick of the uptime meanwhile writes nothing under it.
    QTest::qWait(1100);
    EXPECT_EQ(w.LabTimeText->text(), QString());
    logs.release();
    AwaitRead(w);
    EXPECT_EQ(w.LabTime->text(), LogEndCaption());
    // For a saved log the text is the time at which the log ends, known only once it has been
    // read.
    EXPECT_EQ(w.LabTimeText->text(), QStringLiteral("2024-03-10 08:01:00"));
}

TEST(FormVantorReading, ClosingOrExitStopsTheReadAtOnce) {
    const struct {
        const char* how;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*close)(TFormVantor&);
    } cases[] = {
        {"closing the window", [](TFormVantor& w) { w.close(); }},
        {"退出", [](TFormVantor& w) { w.TBExit->click(); }},
    };
    for (const auto& c : cases) {
        HeldLogs logs({FiveSessionLog()});
        TFormVantor w(logs.factory());
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; })) << c.how;
        // Never released: only the cancel can end this read.
        c.close(w);
        // Checked straight after the call with no wait between, so the read has to be over by the
        // time close() or the click returns.
        EXPECT_FALSE(w.isVisible()) << c.how;
        EXPECT_FALSE(w.reading()) << c.how;
        EXPECT_EQ(logs.cancelled(), 1) << c.how;
        EXPECT_EQ(logs.held(), 0) << c.how;
    }
}

TEST(FormVantorReading, ARefreshDuringAReadStartsItAgainInsteadOfQueueing) {
    HeldLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    int fills = 0;
    // Connected while the first read cannot have finished, as it stops at the gate, so no signal
    // is missed.
    QObject::connect(&w, &TFormVantor::readFinished, [&] { ++fills; });
    for (int click = 0; click < 2; ++click) {
        // Each read reaches the gate before the next click, so that each is seen cancelled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; })) << click;
        w.TBRefresh->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; }));
    // The read at construction and one for each of the two clicks make 3. The clicks cancel the
    // first two, so only the third finishes and fills the window once.
    EXPECT_EQ(logs.calls(), 3);
    EXPECT_EQ(logs.cancelled(), 2);
    logs.release();
    AwaitRead(w);
    QTest::qWait(50);  // room for a queued read, were there one
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(logs.calls(), 3);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
}

TEST(FormVantorReading, KeepsThePreviousListUntilTheNewOneIsRead) {
    // The 1 lets the first read through without a release, and the second, started by the click,
    // stops at the gate.
    HeldLogs logs({FiveSessionLog(), kOneSession}, 1);
    TFormVantor w(logs.factory());
    AwaitRead(w);
    const WindowContents five = ContentsOf(w);
    ASSERT_EQ(w.RzLWMsg->model()->rowCount(), 5);
    w.TBRefresh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; }));
    EXPECT_TRUE(ContentsOf(w) == five);
    logs.release();
    AwaitRead(w);
    EXPECT_EQ(ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Boot),
              std::vector<QString>{"2024-03-11 09:00:00"});
}

TEST(FormVantorReading, KeepsTheSelectedSessionWhereTheNewListStillHoldsIt) {
    // One newer session in front of the five, which moves each old row down by one: row 1 becomes
    // 2 and row 4 becomes 5.
    const LogEntries newer = [] {
        LogEntries log = kOneSession;
        const LogEntries five = FiveSessionLog();
        log.insert(log.end(), five.begin(), five.end());
        return log;
    }();
    LogEntries ended = FiveSessionLog();
    // A shutdown ahead of all other entries ends the session that was still running. It stays in
    // row 0 and must be known again although its end has changed.
    ended.insert(ended.begin(), Shutdown("2024-03-10 20:00:00"));
    const struct {
        const char* what;
        int selected;
        LogEntries next;
        int selectedAfter;  // -1: none
    } cases[] = {
        {"a session moved down by a newer one", 1, newer, 2},
        {"a session with no boot, by its shutdown", 4, newer, 5},
        {"the running session, ended since", 0, ended, 0},
        {"a session the new log does not hold", 2, kOneSession, -1},
    };
    for (const auto& c : cases) {
        HeldLogs logs({FiveSessionLog(), c.next});
        // Released before the window exists, so neither of the two reads waits.
        logs.release();
        TFormVantor w(logs.factory());
        AwaitRead(w);
        w.RzLWMsg->selectRow(c.selected);
        w.TBRefresh->click();
        AwaitRead(w);
        const QModelIndexList rows = w.RzLWMsg->selectionModel()->selectedRows();
        // A session that is gone leaves nothing selected, rather than whatever now stands in its
        // old row.
        if (c.selectedAfter < 0) {
            EXPECT_TRUE(rows.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(rows.size(), 1) << c.what;
            EXPECT_EQ(rows.front().row(), c.selectedAfter) << c.what;
        }
    }
}
