/*
 * Builds the real main window over scripted or sample logs and compares what its list, chart,
 * status bar and tool bar hold with values worked out by hand. Each test hands TFormVantor a
 * source factory and then calls AwaitRead, because the window reads on a thread of its own and its
 * widgets are filled only when that read ends. A click on TBRefresh starts another read and needs
 * another AwaitRead before anything is compared. Tests that depend on geometry, keys or visibility
 * also call ShowAndActivate. The last test needs no window and checks Qt's own texts through the
 * application's translator.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include "gui_fixtures.h"
#include "history/logs/log_file.h"
#include "history/time/local_clock.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/qt_translations.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/tool_bar_panel.h"
#include "refresh/vantor_texts.h"
#include "support/problem_text_checks.h"

// The window is never shown here, so the one read must have been started without a show. There are
// four bars against five rows because the shutdown without a boot gets no bar.
TEST(FormVantor, IsFilledBeforeItIsFirstShown) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logs.calls(), 1);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
    EXPECT_EQ(w.Chart1->Series1->points().size(), 4u);
    EXPECT_EQ(w.RzStatusPane1->text(), QStringLiteral("记录数:5"));
    EXPECT_EQ(w.LabVer->text(), QStringLiteral("版本 4.0.2"));
    EXPECT_TRUE(w.LabTimeText->text().isEmpty());
}

// A field the log has no record for stays an empty text: no shutdown for the running session and
// the unclean one, no boot for the last. A run time needs both ends, so 09:00 to 18:00 gives "9 时"
// and three of the five rows stay empty.
TEST(FormVantor, ListsEverySessionOfTheLogNewestFirst) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    const QAbstractItemModel& rows = *w.RzLWMsg->model();
    EXPECT_EQ(ColumnTexts(rows, SessionTableModel::Boot),
              (std::vector<QString>{"2024-03-10 08:00:00", "2024-03-09 09:00:00",
                                    "2024-03-08 10:00:00", "2024-03-07 20:00:00", ""}));
    EXPECT_EQ(ColumnTexts(rows, SessionTableModel::Shutdown),
              (std::vector<QString>{"", "2024-03-09 18:00:00", "", "2024-03-07 23:00:00",
                                    "2024-03-06 18:00:00"}));
    EXPECT_EQ(ColumnTexts(rows, SessionTableModel::RunTime),
              (std::vector<QString>{"", "9 时", "", "3 时", ""}));
    EXPECT_EQ(ColumnTexts(rows, SessionTableModel::User),
              (std::vector<QString>{"alice", "bob", "alice", "", ""}));
    EXPECT_EQ(ColumnTexts(rows, SessionTableModel::Status),
              (std::vector<QString>{"正常,运行中...", "正常关机", "非正常关机", "正常关机",
                                    "无开机记录"}));
    // Orange marks the two rows with a missing record, the unclean end and the missing boot. The
    // running session lacks a shutdown too, but counts as normal and stays green.
    EXPECT_EQ(Markers(w), (std::vector<int>{0, 0, 1, 0, 1}));
}

// The five sessions total 9 + 3 = 12 hours, and 12 / 5 = 2.4 is written as 2: the average divides
// by every session, those of unknown length included. The days are the four boot dates; the lone
// shutdown on 2024-03-06 adds none.
TEST(FormVantor, WritesTheFourFiguresIntoTheStatusBar) {
    // This source holds a boot record but does not open, so a count other than 0 would mean that
    // the record was used all the same.
    const auto unopenable = [] {
        return std::make_unique<ScriptedSource>(LogEntries{Boot("2024-03-10 08:00:00")}, false);
    };
    const std::vector<QString> none = {"记录数:0", "天数:0", "总计:0小时", "平均:0(小时/次)"};
    ScriptedLogs fiveSessions({FiveSessionLog()});
    ScriptedLogs empty({LogEntries{}});
    // From 10:00:00 to 10:59:59 is 3599 seconds, one short of an hour. Hours are cut off, not
    // rounded, so the total and the average read 0 while the session and its day still count as 1.
    ScriptedLogs oneShortSession(
        {LogEntries{Shutdown("2024-03-01 10:59:59"), Boot("2024-03-01 10:00:00")}});
    const struct {
        const char* name;
        TFormVantor::SourceFactory source;
        std::vector<QString> captions;
    } cases[] = {
        {"five sessions",
         fiveSessions.factory(),
         {"记录数:5", "天数:4", "总计:12小时", "平均:2(小时/次)"}},
        {"empty log", empty.factory(), none},
        {"log that cannot be opened", unopenable, none},
        {"under an hour",
         oneShortSession.factory(),
         {"记录数:1", "天数:1", "总计:0小时", "平均:0(小时/次)"}},
    };
    for (const auto& c : cases) {
        TFormVantor w(c.source);
        AwaitRead(w);
        EXPECT_EQ(Captions(w), c.captions) << c.name;
    }
}

// The bars run opposite to the list, oldest on the left. A session of unknown length keeps its bar
// at 0 hours, so 2024-03-08 and the running 2024-03-10 do not drop out of the row.
TEST(FormVantor, HandsTheChartOneBarPerBootedSessionOldestFirst) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    const std::vector<ChartPoint>& bars = w.Chart1->Series1->points();
    // The loop below indexes expected by the number of bars, so a wrong count has to end the test
    // here.
    ASSERT_EQ(bars.size(), 4u);
    const std::pair<const char*, double> expected[] = {
        {"2024-03-07", 3}, {"2024-03-08", 0}, {"2024-03-09", 9}, {"2024-03-10", 0}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].label, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(bars[i].hours, expected[i].second) << i;
    }
}

// A refresh has to replace the old rows and bars, not add to them: five rows must not become ten.
TEST(FormVantor, GivesTheSameWindowForTwoRefreshesOfTheSameLog) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    const WindowContents first = ContentsOf(w);
    w.TBRefresh->click();
    AwaitRead(w);
    // Without a second call to the factory the comparison below would hold simply because nothing
    // was read again.
    EXPECT_EQ(logs.calls(), 2);
    EXPECT_TRUE(ContentsOf(w) == first);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
}

// All steps run on one window, and each expectation rests on the state the steps before it left,
// so their order matters. The width dragged to 200 has to survive both an empty log and one that
// does not open, because neither says anything about users.
TEST(FormVantor, HidesShowsAndKeepsTheUserColumnAcrossFills) {
    const LogEntries noUser = {Shutdown("2024-03-07 23:00:00"), Boot("2024-03-07 20:00:00")};
    const LogEntries withUser = FiveSessionLog();
    const struct {
        const char* step;
        ScriptedLog log;
        int dragTo;  // the user's drag before this fill, 0 for none
        int width;
        bool hidden;
    } steps[] = {
        {"an empty first fill leaves the form's width", LogEntries{}, 0, 127, false},
        {"a fill without users hides it", noUser, 0, 0, true},
        {"an empty history leaves it hidden", LogEntries{}, 0, 0, true},
        {"a user shows it again at 127", withUser, 0, 127, false},
        {"a dragged width is kept", withUser, 200, 200, false},
        {"an empty history leaves it as dragged", LogEntries{}, 0, 200, false},
        {"a log that cannot be opened leaves it as dragged", UnopenableLog(), 0, 200, false},
        {"no users hide it again", noUser, 0, 0, true},
    };
    // Log i answers read i. The constructor's read takes the first one, which is why the loop
    // below clicks Refresh only from the second step on.
    std::vector<ScriptedLog> logs;
    for (const auto& s : steps) logs.push_back(s.log);
    ScriptedLogs source(logs);
    TFormVantor w(source.factory());
    AwaitRead(w);
    QHeaderView* header = w.RzLWMsg->horizontalHeader();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        // The drag comes before the refresh, so that it is the fill which has to leave the new
        // width alone.
        if (s.dragTo != 0) header->resizeSection(SessionTableModel::User, s.dragTo);
        if (i > 0) {
            w.TBRefresh->click();
            AwaitRead(w);
        }
        // Qt reports a size of 0 for a hidden section, hence the width 0 in the steps that hide
        // the column.
        EXPECT_EQ(header->sectionSize(SessionTableModel::User), s.width) << s.step;
        EXPECT_EQ(header->isSectionHidden(SessionTableModel::User), s.hidden) << s.step;
    }
}

// Drags the user column's right edge, where the user would grab it, by dx pixels. A hidden
// column has no edge of its own: the one at its place, the left edge of the status column.
void DragUserColumnEdge(QHeaderView* header, int dx) {
    // The edge is the section's last pixel, so 1 is taken off. With the layout's widths the column
    // starts at 18 + 150 + 150 + 100 = 418 and is grabbed at 418 + 127 - 1 = 544.
    const int edge = header->isSectionHidden(SessionTableModel::User)
                         ? header->sectionViewportPosition(SessionTableModel::Status)
                         : header->sectionViewportPosition(SessionTableModel::User) +
                               header->sectionSize(SessionTableModel::User) - 1;
    const QPoint from(edge, header->height() / 2);
    const QPoint to = from + QPoint(dx, 0);
    QWidget* area = header->viewport();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    // The move is built by hand so that it carries the left button as held down; the header
    // resizes a section only during such a drag.
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
}

// Both cases get the same drag of 300 pixels. The shown column goes from 127 to 427, while the
// hidden one has to stay hidden at 0.
TEST(FormVantor, LetsTheUserDragOnlyAShownUserColumn) {
    const struct {
        const char* what;
        LogEntries log;
        bool hidden;
        int widthAfterDrag;
    } cases[] = {
        {"a shown column has no limit", FiveSessionLog(), false, 127 + 300},
        {"a hidden column cannot be dragged open",
         {Shutdown("2024-03-07 23:00:00"), Boot("2024-03-07 20:00:00")},
         true,
         0},
    };
    for (const auto& c : cases) {
        ScriptedLogs logs({c.log});
        TFormVantor w(logs.factory());
        AwaitRead(w);
        ShowAndActivate(w);
        QHeaderView* header = w.RzLWMsg->horizontalHeader();
        ASSERT_EQ(header->isSectionHidden(SessionTableModel::User), c.hidden) << c.what;
        const int runTime = header->sectionSize(SessionTableModel::RunTime);
        DragUserColumnEdge(header, 300);
        EXPECT_EQ(header->isSectionHidden(SessionTableModel::User), c.hidden) << c.what;
        EXPECT_EQ(header->sectionSize(SessionTableModel::User), c.widthAfterDrag) << c.what;
        // The drag reached the header: beside a hidden column it widens the run-time column.
        EXPECT_EQ(header->sectionSize(SessionTableModel::RunTime), runTime + (c.hidden ? 300 : 0))
            << c.what;
    }
}

// The first five columns have fixed starting widths and the sixth, the status, takes what is left,
// so its right end has to meet the viewport's width exactly.
TEST(FormVantor, LaysOutTheListColumns) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    QHeaderView* header = w.RzLWMsg->horizontalHeader();
    const int widths[] = {18, 150, 150, 100, 127};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
    EXPECT_TRUE(header->stretchLastSection());
    EXPECT_EQ(header->sectionPosition(5) + header->sectionSize(5), w.RzLWMsg->viewport()->width());
    EXPECT_TRUE(w.RzLWMsg->showGrid());
    EXPECT_EQ(w.RzLWMsg->selectionBehavior(), QAbstractItemView::SelectRows);
    // The selected row has to keep its colour when the window or the list loses the focus, so the
    // inactive highlight must equal the active one.
    const QPalette list = w.RzLWMsg->palette();
    EXPECT_EQ(list.color(QPalette::Inactive, QPalette::Highlight),
              list.color(QPalette::Active, QPalette::Highlight));
}

// OpenedUrls has to exist before the first click, or the addresses would go to the desktop's
// browser.
TEST(FormVantor, OpensTheUpdateAndHomePagesFromButtonsAndAccessKeys) {
    OpenedUrls opened;
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    const QUrl home(QString::fromLatin1(kHomePageUrl));
    const QUrl update(QString::fromLatin1(kHomePageUrl) + QStringLiteral("/vantor.html"));
    w.TBUpdate->click();
    w.TBHomePage->click();
    // H belongs to both Help and Home page; Help is hidden, so H opens the home page.
    // An access key presses the button visibly and clicks it a moment later.
    QTest::keyClick(w.windowHandle(), Qt::Key_H, Qt::AltModifier);
    // Waiting for the third address before pressing U keeps the order of the list fixed, since an
    // access key takes effect only after a delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.urls.size() == 3; }));
    QTest::keyClick(w.windowHandle(), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.urls.size() == 4; }));
    EXPECT_EQ(opened.urls, (std::vector<QUrl>{update, home, home, update}));
}

TEST(FormVantor, WritesTheUptimeAtEachTick) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    w.show();
    // The label is empty until the first tick, due after one second; three seconds leave room for
    // a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.LabTimeText->text().isEmpty(); }, 3000));
    // Each unit may be missing, so the pattern makes every group optional. A missing group is
    // captured as an empty text, which converts to 0: "1 天2 时" gives 86400 + 7200 = 93600 seconds.
    const QRegularExpression duration(
        QStringLiteral("^(?:(\\d+) 天)?(?:(\\d+) 时)?(?:(\\d+) 分)?(?:(\\d+) 秒)?$"));
    const QRegularExpressionMatch m = duration.match(w.LabTimeText->text());
    ASSERT_TRUE(m.hasMatch()) << w.LabTimeText->text().toStdString();
    const long long shown = m.captured(1).toLongLong() * 86400 + m.captured(2).toLongLong() * 3600 +
                            m.captured(3).toLongLong() * 60 + m.captured(4).toLongLong();
    // The clock is read after the label, so the label can lag behind it but must not be ahead. The
    // lower bound allows three seconds for the age of the last tick.
    const auto now = static_cast<long long>(SecondsSinceSystemStart());
    EXPECT_LE(shown, now);
    EXPECT_GE(shown, now - 3);
}

// A hidden button that kept its room would push the About button away from the spacer before it.
TEST(FormVantor, HidesHelpWithoutLeavingAGapInTheToolBar) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    EXPECT_FALSE(w.TBHelp->isVisible());
    // QRect::right() is the last pixel inside the rectangle, so a neighbour that touches it starts
    // one pixel further on.
    EXPECT_EQ(w.TBAbout->x(), w.RzSpacer1->geometry().right() + 1);
    const QWidget* row[] = {w.TBRefresh,  w.RzSpacer1, w.TBAbout, w.RzSpacer2, w.TBUpdate,
                            w.TBHomePage, w.RzSpacer3, w.TBExit,  w.LabVer};
    for (std::size_t i = 1; i < std::size(row); ++i) {
        EXPECT_EQ(row[i]->x(), row[i - 1]->geometry().right() + 1) << i;
    }
    EXPECT_EQ(w.RzToolbar1->height(), 60);
    for (const QToolButton* b : {w.TBRefresh, w.TBAbout, w.TBUpdate, w.TBHomePage, w.TBExit}) {
        EXPECT_EQ(b->size(), QSize(80, 60)) << b->text().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    EXPECT_EQ(w.RzSpacer1->width(), 25);
    EXPECT_TRUE(w.LabVer->alignment() & Qt::AlignRight);
}

// Centres are whole pixels, and halving an odd size can shift one by a pixel, hence the tolerance
// of 1 in each direction.
TEST(FormVantor, OpensCentredAtItsSizeOnTheListPage) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    EXPECT_EQ(w.size(), QSize(673, 475));
    // The frame, title bar and borders included, on a platform that draws one.
    const QPoint offCentre = w.frameGeometry().center() - w.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(offCentre.x()), 1) << w.frameGeometry().x();
    EXPECT_LE(std::abs(offCentre.y()), 1) << w.frameGeometry().y();
    EXPECT_EQ(w.RzPageControl1->currentWidget(), w.TabSheet1);
    EXPECT_EQ(w.RzPageControl1->tabText(0), QStringLiteral("日志"));
    EXPECT_EQ(w.RzPageControl1->tabText(1), QStringLiteral("图表"));
    const QColor blue(0, 0, 255);
    EXPECT_EQ(w.RzPageControl1->tabBar()->tabTextColor(0), blue);
    // The blue belongs to the current tab, not to a fixed one: after the switch the second tab has
    // to take it and the first has to lose it.
    w.RzPageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.RzPageControl1->tabBar()->tabTextColor(1), blue);
    EXPECT_NE(w.RzPageControl1->tabBar()->tabTextColor(0), blue);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("开机/关机日志"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("运行时间图表"));
#ifdef Q_OS_WIN
    EXPECT_EQ(w.LabTime->text(), QStringLiteral(" Windows已运行时间:"));
#else
    EXPECT_EQ(w.LabTime->text(), QStringLiteral(" 系统已运行时间:"));
#endif
}

// The click runs its slots before it returns, so the window must already be hidden on the next
// line.
TEST(FormVantor, ExitClosesTheWindow) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    w.TBExit->click();
    EXPECT_FALSE(w.isVisible());
}

// The 20 rows divide into one running session, one unclean end and 18 clean shutdowns. No row may
// lack a user here, unlike in the scripted logs.
TEST(FormVantor, ShowsTheSampleLogOfTheDemo) {
    const std::string path = VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp";
    // The path is captured by value, so the factory stays usable whenever the window calls it. A
    // log that does not open fails the test with the reader's own reason.
    const TFormVantor::SourceFactory sampleLog = [path] {
        ReadProblem error;
        auto source = OpenLogFile(path, error);
        EXPECT_TRUE(source) << error;
        return source;
    };
    TFormVantor w(sampleLog);
    AwaitRead(w);
    const QAbstractItemModel& rows = *w.RzLWMsg->model();
    const std::vector<QString> status = ColumnTexts(rows, SessionTableModel::Status);
    ASSERT_EQ(status.size(), 20u);
    EXPECT_EQ(status.front(), QStringLiteral("正常,运行中..."));
    EXPECT_EQ(std::count(status.begin(), status.end(), QStringLiteral("非正常关机")), 1);
    EXPECT_EQ(std::count(status.begin(), status.end(), QStringLiteral("正常关机")), 18);
    const std::vector<QString> users = ColumnTexts(rows, SessionTableModel::User);
    for (const char* user : {"alice", "bob", "xiaoming"}) {
        EXPECT_NE(std::find(users.begin(), users.end(), QString::fromLatin1(user)), users.end());
    }
    EXPECT_EQ(std::count(users.begin(), users.end(), QString()), 0);
    EXPECT_EQ(w.RzStatusPane2->text(), QStringLiteral("天数:19"));
}

TEST(FormVantor, ChartsTheHoursOfEachDayWeekOrMonthBesideEachSession) {
    const std::string path = VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp";
    const TFormVantor::SourceFactory sampleLog = [path] {
        ReadProblem error;
        return OpenLogFile(path, error);
    };
    TFormVantor w(sampleLog);
    AwaitRead(w);
    // The days answer how long it ran each day: the page opens on them.
    EXPECT_EQ(w.ChartSwitch->view(), ChartViewSwitch::PerDay);
    EXPECT_EQ(w.ChartSwitch->currentWidget(), w.ChartSwitch->periodChart());
    EXPECT_EQ(w.Chart1->Series1->points().size(), 20u);
    // 2024-03-04, 03-11 and 03-18 are Mondays: a week's bar is labelled with its first day, and a
    // month's with year and month alone.
    const struct {
        ChartViewSwitch::View view;
        std::vector<std::string> labels;
    } cases[] = {
        {ChartViewSwitch::PerWeek, {"2024-03-04", "2024-03-11", "2024-03-18"}},
        {ChartViewSwitch::PerMonth, {"2024-03"}},
    };
    for (const auto& c : cases) {
        w.ChartSwitch->chooser()->setCurrentIndex(c.view);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it itself. The view's value serves as its index in the
        // chooser.
        emit w.ChartSwitch->chooser()->activated(c.view);
        std::vector<std::string> labels;
        for (const ChartPoint& p : w.ChartSwitch->periodChart()->Series1->points()) {
            labels.push_back(p.label);
        }
        EXPECT_EQ(labels, c.labels) << c.view;
    }
    w.ChartSwitch->showView(ChartViewSwitch::PerDay);
    const RunTimeBars& days = *w.ChartSwitch->periodChart()->Series1;
    ASSERT_EQ(days.points().size(), 19u);  // 2024-03-04 to 2024-03-22, each once
    EXPECT_EQ(days.points().front().label, "2024-03-04");
    // Days follow one another without a gap from 2024-03-04, so index 1 is the 5th and index 9 the
    // 13th. The second tip adds that the day also had a run of unknown length, which its hours
    // leave out.
    EXPECT_EQ(days.tipText(1), QStringLiteral("2024-03-05 9 时39 分"));
    EXPECT_EQ(days.tipText(9), QStringLiteral("2024-03-13 8 时3 分，另有时长未知的运行"));
    w.ChartSwitch->showView(ChartViewSwitch::PerSession);
    EXPECT_EQ(w.ChartSwitch->currentWidget(), w.Chart1);
}

// The captions cut off to whole hours, while the tooltips keep the minutes: 720 minutes over five
// sessions are 144, or 2 hours 24 minutes.
TEST(FormVantor, TheFiguresTooltipsGiveTheExactValues) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    // 9 and 3 hours over five sessions.
    EXPECT_EQ(w.RzStatusPane3->toolTip(), QStringLiteral("总计 12 小时 0 分"));
    EXPECT_EQ(w.RzStatusPane4->toolTip(), QStringLiteral("平均 2 小时 24 分/次"));
    EXPECT_EQ(w.RzStatusPane3->text(), QStringLiteral("总计:12小时"));
}

// The window grows by 600 pixels. The run-time, user and status columns share the room, while the
// boot column keeps its 150 because its text has a fixed length.
TEST(FormVantor, SharesTheRoomOfAWideWindowBetweenTheColumns) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    QHeaderView* header = w.RzLWMsg->horizontalHeader();
    w.resize(1273, 600);
    // The columns may be laid out after resize() has returned, so the test waits for the run-time
    // column to move before it reads the others.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return header->sectionSize(SessionTableModel::RunTime) > 100; }));
    const int grown = header->sectionSize(SessionTableModel::RunTime) - 100;
    EXPECT_EQ(header->sectionSize(SessionTableModel::User), 127 + grown);
    // The status column is the stretched last one, so it also takes the pixels that sharing leaves
    // over and may grow by more than the rest.
    EXPECT_GE(header->sectionSize(SessionTableModel::Status), 150 + grown);
    EXPECT_EQ(header->sectionSize(SessionTableModel::Boot), 150);
    // Back at its size, the layout's widths again; a width dragged by hand stays.
    w.resize(673, 475);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return header->sectionSize(SessionTableModel::RunTime) == 100; }));
    EXPECT_EQ(header->sectionSize(SessionTableModel::User), 127);
    // Once dragged to 60, the user column no longer takes part in the sharing, though the run-time
    // column still grows.
    header->resizeSection(SessionTableModel::User, 60);
    w.resize(1273, 600);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return header->sectionSize(SessionTableModel::RunTime) > 100; }));
    EXPECT_EQ(header->sectionSize(SessionTableModel::User), 60);
}

TEST(QtChineseTranslations, QtsOwnDialogsSpeakChineseWhereTheTranslationsAreInstalled) {
    QTranslator* installed = InstallQtChineseTranslations(*qApp);
    if (installed == nullptr) GTEST_SKIP() << "Qt's translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
    // The translator is installed on the application that all tests share, so it is taken out
    // again here. The last check shows that the English source text is back.
    QCoreApplication::removeTranslator(installed);
    delete installed;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}
