/*
 * Checks the model behind the session list: the texts, marker pictures and tooltips it hands to a
 * view for rows in code page 936, and the resets that announce new rows. Most tests fill a model
 * with setRows and read single cells through their roles. Two go further and put the model in a
 * shown table, sending it a tooltip event as a resting pointer would. The last test fills one
 * model with complete rows and another with compact ones plus their session list, and expects the
 * same answers from both.
 */
#include "mainwindow/session_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "gui_fixtures.h"
#include "history/time/date_time.h"
#include "mainwindow/session_cell_delegate.h"
#include "support/user_name_cases.h"

namespace {

// Code page 936 as the core hands the texts over.
const std::string kNormal = "\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";            // "正常关机"
const std::string kAbnormal = "\xB7\xC7\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";  // "非正常关机"
// The literal is split because a hex escape takes in all the hex digits that follow it: written in
// one piece, \xB1 would swallow the 3 and 0 of "30".
const std::string kEightHours =
    "8 \xCA\xB1"
    "30 \xB7\xD6";  // "8 时30 分"

// Sets the marker and the five texts only. The fields behind the tooltips keep their defaults, and
// tests that need them set them afterwards.
SessionRow Row(SessionMarker marker, std::string boot, std::string shutdown, std::string runTime,
               std::string user, std::string status) {
    SessionRow row;
    row.marker = marker;
    row.boot = std::move(boot);
    row.shutdown = std::move(shutdown);
    row.runTime = std::move(runTime);
    row.user = std::move(user);
    row.status = std::move(status);
    return row;
}

// The first row has a text in every column, the second only a boot time and a status. A new pair
// is built on each call, so a test can change its rows freely.
std::vector<SessionRow> TwoRows() {
    return {
        Row(SessionMarker::Normal, "2024-03-09 09:00:00", "2024-03-09 17:30:00", kEightHours, "bob",
            kNormal),
        Row(SessionMarker::Abnormal, "2024-03-08 10:00:00", "", "", "", kAbnormal),
    };
}

// A tooltip as it reads on the screen; empty for none.
QString TipText(const QAbstractItemModel& model, int row, int column) {
    // The tip is rich text. Reading it through a document undoes the escaping, so an escaped "<b>"
    // comes back as those characters, while real markup would vanish from the text and show up as
    // a difference.
    const QVariant tip = model.index(row, column).data(Qt::ToolTipRole);
    if (!tip.isValid()) return {};
    QTextDocument shown;
    shown.setHtml(tip.toString());
    return shown.toPlainText();
}

// Reads the middle of the 16 by 16 marker in the first column, where the picture is opaque enough
// to have a colour to compare.
QColor MarkerCentre(const SessionTableModel& model, int row) {
    const auto marker = qvariant_cast<QPixmap>(model.index(row, 0).data(Qt::DecorationRole));
    EXPECT_EQ(marker.size(), QSize(16, 16));
    return marker.toImage().pixelColor(8, 8);
}

}  // namespace

TEST(SessionTableModel, PassesTheModelTesterAcrossResets) {
    SessionTableModel model;
    // The tester follows the model's signals from here on and ends the program at the first broken
    // rule. It is attached before the first fill so that going from empty to full, back and full
    // again are all watched.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(TwoRows());
    model.setRows({});
    model.setRows(TwoRows());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 6);
    // A table has no children, so asking for the rows below a valid cell must give 0.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

TEST(SessionTableModel, ShowsTheRowTextsDecodedInTheirColumns) {
    SessionTableModel model;
    model.setRows(TwoRows());
    EXPECT_EQ(ColumnTexts(model, 0), (std::vector<QString>{"", ""}));
    EXPECT_EQ(ColumnTexts(model, 1),
              (std::vector<QString>{"2024-03-09 09:00:00", "2024-03-08 10:00:00"}));
    EXPECT_EQ(ColumnTexts(model, 2), (std::vector<QString>{"2024-03-09 17:30:00", ""}));
    EXPECT_EQ(ColumnTexts(model, 3), (std::vector<QString>{"8 时30 分", ""}));
    EXPECT_EQ(ColumnTexts(model, 4), (std::vector<QString>{"bob", ""}));
    EXPECT_EQ(ColumnTexts(model, 5), (std::vector<QString>{"正常关机", "非正常关机"}));
}

// The raw bytes and the expected texts come from one shared list of cases, read here in step so
// that both vectors keep the same order.
TEST(SessionTableModel, ShowsUserNamesAsTheReportDoes) {
    std::vector<SessionRow> rows;
    std::vector<QString> shown;
    for (const auto& c : kUserNameCases) {
        rows.push_back(Row(SessionMarker::Normal, "2024-03-09 09:00:00", "", "", c.bytes, kNormal));
        shown.push_back(QString::fromStdString(c.shown));
    }
    SessionTableModel model;
    model.setRows(rows);
    EXPECT_EQ(ColumnTexts(model, SessionTableModel::User), shown);
}

// Only the order of the colour channels is compared, so the shades may change: green has to lead
// in the first marker, and red, green, blue must fall in that order in the second.
TEST(SessionTableModel, MarksRowsGreenOrOrangeOnTransparentGround) {
    SessionTableModel model;
    model.setRows(TwoRows());
    const QColor green = MarkerCentre(model, 0);
    EXPECT_GT(green.green(), green.red());
    EXPECT_GT(green.green(), green.blue());
    const QColor orange = MarkerCentre(model, 1);
    EXPECT_GT(orange.red(), orange.green());
    EXPECT_GT(orange.green(), orange.blue());
    const auto marker = qvariant_cast<QPixmap>(model.index(0, 0).data(Qt::DecorationRole));
    // The corner lies outside the marker's shape and has to be fully transparent, so that the
    // row's background shows through.
    EXPECT_EQ(marker.toImage().pixelColor(0, 0).alpha(), 0);
    // Only the first column has a picture; the next one answers with an invalid value.
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
}

TEST(SessionTableModel, NamesTheColumnsInTheListOrder) {
    SessionTableModel model;
    std::vector<QString> headers;
    for (int c = 0; c < model.columnCount(); ++c) {
        headers.push_back(model.headerData(c, Qt::Horizontal).toString());
    }
    EXPECT_EQ(headers,
              (std::vector<QString>{"", "开机时间", "关机时间", "运行时长", "登录用户", "信息"}));
}

TEST(SessionTableModel, HoldsAHundredThousandRowsInOneReset) {
    SessionTableModel model;
    // The spy must be connected before the fill to count its signal. However many rows come in, a
    // view hears of them once.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    std::vector<SessionRow> rows(100000, TwoRows()[0]);
    // A different name in the last row shows that the row at index 99999 is really the one that
    // was put there.
    rows.back().user = "last";
    model.setRows(std::move(rows));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(model.index(99999, SessionTableModel::User).data().toString(), "last");
}

TEST(SessionTableModel, TellsWhyAndWhoInTheCellsTooltips) {
    // The second row has no shutdown time of its own, so one is filled in together with the flag
    // that it is only the last time the system was known to run.
    SessionRow lastAlive = TwoRows()[1];
    lastAlive.shutdown = "2024-03-08 15:20:51";
    lastAlive.shutdownIsLastAlive = true;
    SessionRow restarted = TwoRows()[0];
    // A live log's names in code page 936; markup in a name is shown as it is.
    restarted.detail = ShutdownDetail{"C:\\Windows\\servicing\\TrustedInstaller.exe (WS22)",
                                      "NT AUTHORITY\\SYSTEM", "\xD6\xD8\xC6\xF4",
                                      "Operating System: Service pack (Planned)", ""};
    // The first user has neither terminal nor origin and is listed by name alone; the second has
    // both, and they follow in brackets.
    restarted.users = {{"bob", "", ""}, {"<b>\xD5\xC5</b>", "pts/0", "10.0.0.2"}};
    const SessionRow plain = TwoRows()[0];
    SessionRow setBack = TwoRows()[0];
    setBack.runTime.clear();
    setBack.clockSetBack = true;
    // A virtual machine restored from a snapshot: its clock 196 days and 3 minutes ahead.
    SessionRow jumped = TwoRows()[0];
    // The shift counts units of 100 nanoseconds, 10,000,000 to a second. 196 days and 180 seconds
    // come to 16,934,580 seconds, which needs 64 bits in this unit.
    jumped.clock = ClockChanges{1, 0, 0, 0, 0, (196 * 86400 + 180) * int64_t{10'000'000}};
    SessionRow setBackAMinute = jumped;
    // A negative shift means set back. The 3 units beyond the minute are dropped, and the tip says
    // "60 秒": a shift of this size is told in seconds.
    setBackAMinute.clock->shift = -60 * int64_t{10'000'000} - 3;
    SessionRow resynced = jumped;
    resynced.clock->shift = 54'000;  // 5.4 ms: no tip
    SessionRow afterOff = TwoRows()[0];
    // 3900 seconds read "1 时5 分".
    afterOff.offSeconds = 3600 + 300;
    SessionRow afterNoTime = TwoRows()[0];
    // Zero is a value that is set, yet it adds no line to the tooltip.
    afterNoTime.offSeconds = 0;
    // Carries both reasons at once; the tooltip puts the clock's line first and the 90 seconds, as
    // "1 分30 秒", on the next.
    SessionRow setBackAfterOff = setBack;
    setBackAfterOff.offSeconds = 90;
    // alice on two terminals at once; 张 signed in before the log began, then for a time
    // known; bob signed in with no known start; carol listed without a sign-in.
    SessionRow signedIn = TwoRows()[0];
    signedIn.users = {{"alice", "tty1", ""},
                      {"\xD5\xC5", "", ""},
                      {"alice", "pts/0", "10.0.0.2"},
                      {"bob", "", ""},
                      {"carol", "", ""}};
    // 3959 seconds read "1 小时 5 分", the odd 59 seconds being dropped. The last value marks a time
    // that is only a lower bound: with 50 minutes it adds "以上", and with 0 the time is called
    // unknown. carol has no entry and gets her name alone. alice's time stands at her first
    // terminal and is not repeated at the second.
    signedIn.signedIn = {
        {"alice", 3600 + 300 + 59, false}, {"\xD5\xC5", 50 * 60, true}, {"bob", 0, true}};
    const struct {
        const char* what;
        SessionRow row;
        int column;
        QString tip;
    } cases[] = {
        {"last alive", lastAlive, SessionTableModel::Shutdown, "系统最后一次已知运行的时间"},
        {"a shutdown record's time", restarted, SessionTableModel::Shutdown, ""},
        {"why it ended", restarted, SessionTableModel::Status,
         "进程: C:\\Windows\\servicing\\TrustedInstaller.exe (WS22)\n用户: NT AUTHORITY\\SYSTEM\n"
         "类型: 重启\n原因: Operating System: Service pack (Planned)"},
        {"every user", restarted, SessionTableModel::User,
         "bob\n<b>张</b> (终端: pts/0, 来自: 10.0.0.2)"},
        {"a clock set back", setBack, SessionTableModel::RunTime,
         "关机时间早于开机时间：时钟被调回"},
        {"a run time", plain, SessionTableModel::RunTime, ""},
        {"a clock set forward while it ran", jumped, SessionTableModel::RunTime,
         "运行期间时钟被调快了 196 天3 分，调整的时间不计入运行时长"},
        {"a clock set back while it ran", setBackAMinute, SessionTableModel::RunTime,
         "运行期间时钟被调慢了 60 秒，调整的时间不计入运行时长"},
        {"a clock set right by milliseconds", resynced, SessionTableModel::RunTime, ""},
        {"off before it", afterOff, SessionTableModel::RunTime, "距上次关机: 1 时5 分"},
        {"no time off", afterNoTime, SessionTableModel::RunTime, ""},
        {"both", setBackAfterOff, SessionTableModel::RunTime,
         "关机时间早于开机时间：时钟被调回\n距上次关机: 1 分30 秒"},
        {"no detail", plain, SessionTableModel::Status, ""},
        {"no users", plain, SessionTableModel::User, ""},
        {"each account's signed-in time", signedIn, SessionTableModel::User,
         "alice 登录 1 小时 5 分 (终端: tty1)\n张 登录 50 分以上\nalice (终端: pts/0, 来自: "
         "10.0.0.2)\nbob 登录时长未知\ncarol"},
        {"the boot cell", restarted, SessionTableModel::Boot, ""},
        {"the marker", lastAlive, SessionTableModel::Marker, ""},
    };
    // Each case gets a model of its own with a single row, so no text can be left over from the
    // case before.
    for (const auto& c : cases) {
        SessionTableModel model;
        model.setRows({c.row});
        EXPECT_EQ(TipText(model, 0, c.column), c.tip) << c.what;
    }
}

TEST(SessionTableModel, ItsListShowsTheTooltipsAtTheCell) {
    SessionRow row = TwoRows()[1];
    row.shutdown = "2024-03-08 15:20:51";
    row.shutdownIsLastAlive = true;
    SessionTableModel model;
    model.setRows({row});
    QTableView view;
    view.setModel(&model);
    view.resize(700, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The cell's place is known only once the table is laid out, so it is asked for after the
    // window is shown.
    const QPoint cell = view.visualRect(model.index(0, SessionTableModel::Shutdown)).center();
    // The event is made by hand and sent to the viewport, in whose coordinates the cell lies,
    // instead of waiting for the pointer to rest there.
    QHelpEvent help(QEvent::ToolTip, cell, view.viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("系统最后一次已知运行的时间"));
    QToolTip::hideText();
}

TEST(SessionTableModel, ACutOffCellShowsItsWholeTextInItsTooltip) {
    const std::string sid = "S-1-5-21-2036804247-3058324640-2116585241-1673";
    SessionRow row = TwoRows()[0];
    // Split like the text above, so that the digits after each character are not read as part of
    // its last escape.
    row.runTime =
        "7 \xCC\xEC"
        "17 \xCA\xB1"
        "33 \xB7\xD6"
        "4 \xC3\xEB";  // "7 天17 时33 分4 秒"
    row.user = sid;
    row.clockSetBack = false;
    SessionRow withUsers = row;
    // With users listed, the cell has a tooltip of its own, and that already holds the whole SID
    // on its first line.
    withUsers.users = {{sid, "", ""}, {"anna", "", ""}};
    const struct {
        const char* what;
        SessionRow row;
        int column;
        int width;
        QString tip;  ///< empty for none
    } cases[] = {
        {"a run time cut off", row, SessionTableModel::RunTime, 60, "7 天17 时33 分4 秒"},
        {"a run time whole", row, SessionTableModel::RunTime, 300, ""},
        {"a SID cut off", row, SessionTableModel::User, 90, QString::fromStdString(sid)},
        // The users' tooltip names the SID already: it is not said twice.
        {"a SID among the users", withUsers, SessionTableModel::User, 90,
         QString::fromStdString(sid) + "\nanna"},
        {"a status cut off", row, SessionTableModel::Status, 20, "正常关机"},
    };
    for (const auto& c : cases) {
        SessionTableModel model;
        model.setRows({c.row});
        QTableView view;
        view.setModel(&model);
        // A view does not take ownership of its delegate; giving the view as its parent is what
        // gets it deleted.
        view.setItemDelegate(new SessionCellDelegate(&view));
        // Status is the last column, and a stretched last section would ignore the 20 pixels set
        // below, so its text would not be cut off.
        view.horizontalHeader()->setStretchLastSection(false);
        view.horizontalHeader()->setMinimumSectionSize(0);  // as the window's list
        view.horizontalHeader()->resizeSection(c.column, c.width);
        view.resize(900, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // A tip still showing from the case before would satisfy the wait further down, so it must
        // be gone before the event is sent.
        QToolTip::hideText();
        ASSERT_FALSE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 50)) << c.what;
        const QPoint cell = view.visualRect(model.index(0, c.column)).center();
        QHelpEvent help(QEvent::ToolTip, cell, view.viewport()->mapToGlobal(cell));
        QApplication::sendEvent(view.viewport(), &help);
        if (c.tip.isEmpty()) {
            // That no tip comes can only be seen by waiting for one in vain; 200 milliseconds
            // bound the delay.
            EXPECT_FALSE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 200)) << c.what;
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); })) << c.what;
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        EXPECT_EQ(shown.toPlainText(), c.tip) << c.what;
        QToolTip::hideText();
    }
}

namespace {

// Covers a session still running, a restart with detail and users, one whose end is only the last
// known time, and one without a boot. Both models start from the same history, so a cell that
// differs points at the compact form.
TEST(SessionTableModel, ShowsCompactRowsAsTheRowsTheyWereMadeFrom) {
    const auto local = [](int day, int hour) { return EncodeDateTime({2024, 3, day, hour, 0, 0}); };
    TSessionList history;
    history.append().BootTime = local(10, 8);  // running
    // The reference is used only until the next append.
    TVantorData& restarted = history.append();
    restarted.BootTime = local(9, 8);
    restarted.ShutdownTime = local(9, 17);
    restarted.End = SessionEnd::Shutdown;
    restarted.Detail = ShutdownDetail{"shutdown.exe", "PC\\anna", "restart", "planned", ""};
    restarted.Users = {{"anna", "tty1", ""}, {"bob", "pts/0", "10.0.0.2"}};
    restarted.UserName = "anna";
    TVantorData& lastAlive = history.append();
    lastAlive.BootTime = local(8, 8);
    lastAlive.ShutdownTime = local(8, 12);
    lastAlive.ShutdownIsLastAlive = true;
    history.append().ShutdownTime = local(7, 18);  // no boot
    // Each model's rows are made from a list of their own, so completing one list does not touch
    // the other's.
    TSessionList full = history, compact = history;
    SessionTableModel rows, kept;
    rows.setRows(CompleteSessions(full, DefaultVantorTexts(), '.').rows);
    kept.setSessions(
        compact, CompleteSessions(compact, DefaultVantorTexts(), '.', {}, true).compactRows, '.');
    // Fatal, because the loops below run over the rows of one model and index the other with the
    // same numbers.
    ASSERT_EQ(kept.rowCount(), rows.rowCount());
    // Column by column, so that each cell asks for another row than the one before.
    for (const int role :
         {int{Qt::DisplayRole}, int{Qt::ToolTipRole}, SessionTableModel::WholeTextTipRole}) {
        for (int c = 0; c < kept.columnCount(); ++c) {
            for (int r = 0; r < kept.rowCount(); ++r) {
                // Whole variants are compared and not their texts, which also covers cells that
                // have no tooltip.
                EXPECT_EQ(kept.index(r, c).data(role), rows.index(r, c).data(role))
                    << role << ' ' << r << ' ' << c;
            }
        }
    }
    // The markers are compared by their middle colour, since variants holding pixmaps do not
    // compare by pixel content.
    for (int r = 0; r < kept.rowCount(); ++r) {
        EXPECT_EQ(MarkerCentre(kept, r), MarkerCentre(rows, r)) << r;
    }
    // Filling the same model with plain rows has to replace the sessions it held, so the names now
    // come from the new rows.
    kept.setRows(TwoRows());
    EXPECT_EQ(ColumnTexts(kept, SessionTableModel::User), (std::vector<QString>{"bob", ""}));
}

}  // namespace
