/*
 * Drives the window by keys, buttons and tool tips and checks what the user would see: reads
 * started, rows selected, text copied, boxes shown and colours drawn. The window tests build a
 * form on scripted logs and wait for its first read before they act; those that send keys also
 * show and activate it, since shortcuts and focus need an active window. The URL handler and the
 * style belong to the whole application, so the tests that change them put them back at their end.
 * The last test needs no log: it centres a plain main window in areas given by hand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "gui_fixtures.h"
#include "mainwindow/frame_centring.h"
#include "refresh/vantor_texts.h"

namespace {

// Gives the selection, not the current row: the list can have a current row while nothing is
// selected.
std::vector<int> SelectedRows(const QTableView* list) {
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
    return rows;
}

}  // namespace

TEST(FormVantorKeys, RefreshesOnF5CtrlRAndAltR) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F5, Qt::NoModifier},
                {Qt::Key_R, Qt::ControlModifier},
                {Qt::Key_R, Qt::AltModifier}};
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    w.RzLWMsg->setFocus();
    // The window has already read once when it opened, so the count is taken as a base here and
    // again after each key.
    int calls = logs.calls();
    for (const auto& k : keys) {
        // Sent to the window rather than to the list, so that the key is tried as a shortcut
        // before the focused widget gets it.
        QTest::keyClick(w.windowHandle(), k.key, k.modifiers);
        // An access key clicks its button a moment after it shows it pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return logs.calls() == calls + 1; })) << k.key;
        AwaitRead(w);
        calls = logs.calls();
    }
    // Still five rows after the further reads: a refresh replaces the sessions and does not append
    // them.
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
}

TEST(FormVantorKeys, TheListMovesByRowsAndTabLeavesIt) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    w.RzLWMsg->setFocus();
    ASSERT_TRUE(w.RzLWMsg->hasFocus());
    // The first row is the current one before any is chosen; the first Down selects it.
    EXPECT_EQ(w.RzLWMsg->currentIndex().row(), 0);
    EXPECT_TRUE(SelectedRows(w.RzLWMsg).empty());
    // Rows expected after each key, starting with none selected: three Downs give 0, 1 and 2, Up
    // goes back to 1, End jumps to 4, the last of five, Up gives 3, Home 0 and Down 1. A single
    // row is selected at each step.
    const struct {
        Qt::Key key;
        std::vector<int> selected;
    } steps[] = {{Qt::Key_Down, {0}}, {Qt::Key_Down, {1}}, {Qt::Key_Down, {2}},
                 {Qt::Key_Up, {1}},   {Qt::Key_End, {4}},  {Qt::Key_Up, {3}},
                 {Qt::Key_Home, {0}}, {Qt::Key_Down, {1}}};
    for (const auto& s : steps) {
        QTest::keyClick(w.RzLWMsg, s.key);
        EXPECT_EQ(SelectedRows(w.RzLWMsg), s.selected);
    }
    // A table view by default uses Tab to step through its cells. Here it must hand the focus on
    // and leave row 1, where the steps ended, selected.
    QTest::keyClick(w.RzLWMsg, Qt::Key_Tab);
    EXPECT_FALSE(w.RzLWMsg->hasFocus());
    EXPECT_EQ(SelectedRows(w.RzLWMsg), std::vector<int>{1});
}

TEST(FormVantorKeys, TheListsMenuShowsItsActionsWithTheirKeysAndCopiesTheSelectedRow) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    EXPECT_EQ(w.RzLWMsg->contextMenuPolicy(), Qt::ActionsContextMenu);
    std::vector<std::pair<QString, QString>> menu;
    for (const QAction* action : w.RzLWMsg->actions()) {
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << action->text().toStdString();
        menu.emplace_back(action->text(), action->shortcut().toString());
    }
    EXPECT_EQ(menu, (std::vector<std::pair<QString, QString>>{
                        {"打开日志…", "Ctrl+O"}, {"导出…", "Ctrl+S"}, {"复制", "Ctrl+C"}}));

    // Emptied first, so that text left by something else cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    w.RzLWMsg->setFocus();
    // The first Down selects row 0 and the second row 1, so the copy must be the second session:
    // 09:00 to 18:00, nine hours, its columns parted by tabs and the row closed by a line feed.
    QTest::keyClick(w.RzLWMsg, Qt::Key_Down);
    QTest::keyClick(w.RzLWMsg, Qt::Key_Down);
    QTest::keyClick(w.RzLWMsg, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("2024-03-09 09:00:00\t2024-03-09 18:00:00\t9 时\tbob\t正常关机\n"));
}

TEST(FormVantorKeys, AFailedOpenOfTheHomeOrUpdatePageSaysSoInABoxWithTheProgramsIcon) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    // A handler without the named slot makes the open fail, as a desktop without a browser.
    QObject noHandler;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &noHandler, "missing");
    const QString home = QString::fromLatin1(kHomePageUrl);
    for (QToolButton* button : {w.TBHomePage, w.TBUpdate}) {
        NextBoxes boxes;
        button->click();
        EXPECT_EQ(boxes.seen, 1) << button->text().toStdString();
        EXPECT_TRUE(boxes.text.contains(home)) << boxes.text.toStdString();
        // Equal cache keys mean the very same icon, not merely one that looks like it.
        EXPECT_EQ(boxes.iconKey, w.windowIcon().cacheKey());
    }
    // The handler is registered for the whole process and points at a local object, so it is taken
    // out before that object goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

TEST(FormVantorKeys, ToolTipsAreDarkOnLight) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    const QPalette tips = QToolTip::palette();
    const int text = qGray(tips.color(QPalette::ToolTipText).rgb());
    const int base = qGray(tips.color(QPalette::ToolTipBase).rgb());
    // The difference is signed, so light text on a dark base fails as well as weak contrast. Black
    // on #ffffe1 gives greys of 0 and 250, a difference of 250.
    EXPECT_GE(base - text, 180) << text << " on " << base;
}

TEST(FormVantorKeys, ToolTipsAreBlackOnPaleYellowInABorderInEveryStyle) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    // Kept by name, not by pointer: setStyle deletes the style it replaces.
    const QString shown = QApplication::style()->name();
    // Qt's Windows style draws the tip's panel without the palette: only what is drawn tells.
    for (const QString& style : {QStringLiteral("Windows"), QStringLiteral("Fusion")}) {
        QApplication::setStyle(QStyleFactory::create(style));
        QToolTip::showText(w.mapToGlobal(QPoint(20, 20)), QStringLiteral("保存日志时仍在运行"), &w);
        QWidget* tip = nullptr;
        // Qt has no public access to the tip's widget, so it is found among the top-level windows
        // by the name of its private class.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
        ASSERT_NE(tip, nullptr) << style.toStdString();
        const QImage drawn = tip->grab().toImage();
        // Half way down, the samples keep clear of the corners: column 0 lies on the border and
        // column 2 just inside it.
        const int middle = drawn.height() / 2;
        EXPECT_EQ(drawn.pixelColor(2, middle), QColor(0xff, 0xff, 0xe1)) << style.toStdString();
        EXPECT_EQ(drawn.pixelColor(0, middle), QColor(0x76, 0x76, 0x76)) << style.toStdString();
        EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(Qt::black))
            << style.toStdString();
        QToolTip::hideText();
    }
    QApplication::setStyle(QStyleFactory::create(shown));
}

TEST(FrameCentring, ShrinksAWindowToAScreenSmallerThanItAndKeepsItOnOneLargerThanIt) {
    // The window asks for 673 by 475. It is too wide for 640 by 480 and is expected to take that
    // whole area, its height going from 475 to 480; in 1024 by 768 it keeps its size. The second
    // area does not start at the origin, so a window placed without regard to the offset is
    // caught.
    const struct {
        QRect area;
        QSize size;
    } cases[] = {
        {QRect(0, 0, 640, 480), QSize(640, 480)},
        {QRect(100, 50, 1024, 768), QSize(673, 475)},
    };
    for (const auto& c : cases) {
        QMainWindow window;
        window.resize(673, 475);
        CentreByFrame(&window, [&] { return c.area; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // On a platform with frames the frame fits, the window inside it the smaller.
        EXPECT_TRUE(c.area.contains(window.frameGeometry()))
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        EXPECT_LE(window.width(), c.size.width());
        EXPECT_LE(window.height(), c.size.height());
        // Equal sizes mean the platform draws no frame, and then the exact size is known. With a
        // frame, the upper bounds above are what can be checked.
        if (window.frameGeometry().size() == window.size()) {
            EXPECT_EQ(window.size(), c.size);
        }
    }
}
