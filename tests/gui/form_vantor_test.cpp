#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "gui_fixtures.h"
#include "history/local_clock.h"
#include "history/log_file.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/logic/vantor_texts.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/tool_bar_panel.h"

namespace {

std::vector<QString> Captions(const TFormVantor& w) {
    return {w.RzStatusPane1->text(), w.RzStatusPane2->text(), w.RzStatusPane3->text(),
            w.RzStatusPane4->text()};
}

/// 0 for a green marker, 1 for an orange one, per row.
std::vector<int> Markers(const TFormVantor& w) {
    std::vector<int> markers;
    const QAbstractItemModel& model = *w.RzLWMsg->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto marker = qvariant_cast<QPixmap>(model.index(row, 0).data(Qt::DecorationRole));
        const QColor centre = marker.toImage().pixelColor(8, 8);
        markers.push_back(centre.red() > centre.green() ? 1 : 0);
    }
    return markers;
}

/// Every cell text and marker of the list, the four captions and the chart's points.
struct WindowContents {
    std::vector<std::vector<QString>> columns;
    std::vector<int> markers;
    std::vector<QString> captions;
    std::vector<std::pair<std::string, double>> bars;
    bool operator==(const WindowContents&) const = default;
};

WindowContents ContentsOf(const TFormVantor& w) {
    WindowContents c;
    for (int column = 1; column < SessionTableModel::ColumnCount; ++column) {
        c.columns.push_back(ColumnTexts(*w.RzLWMsg->model(), column));
    }
    c.markers = Markers(w);
    c.captions = Captions(w);
    for (const ChartPoint& p : w.Chart1->Series1->points()) c.bars.emplace_back(p.label, p.hours);
    return c;
}

void ShowAndActivate(TFormVantor& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace

TEST(FormVantor, IsFilledBeforeItIsFirstShown) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logs.calls(), 1);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
    EXPECT_EQ(w.Chart1->Series1->points().size(), 4u);
    EXPECT_EQ(w.RzStatusPane1->text(), QStringLiteral("记录数:5"));
    EXPECT_EQ(w.LabVer->text(), QStringLiteral("版本 4.0.2"));
    EXPECT_EQ(LocalOffsetMinutes, ComputeLocalOffset());
    EXPECT_TRUE(w.LabTimeText->text().isEmpty());
}

TEST(FormVantor, ListsEverySessionOfTheLogNewestFirst) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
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
    EXPECT_EQ(Markers(w), (std::vector<int>{0, 0, 1, 0, 1}));
}

TEST(FormVantor, WritesTheFourFiguresIntoTheStatusBar) {
    const auto unopenable = [] {
        return std::make_unique<ScriptedSource>(LogEntries{Boot("2024-03-10 08:00:00")}, false);
    };
    const std::vector<QString> none = {"记录数:0", "天数:0", "总计:0小时", "平均:0(小时/次)"};
    ScriptedLogs fiveSessions({FiveSessionLog()});
    ScriptedLogs empty({LogEntries{}});
    ScriptedLogs oneShortSession({{Shutdown("2024-03-01 10:59:59"), Boot("2024-03-01 10:00:00")}});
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
        EXPECT_EQ(Captions(w), c.captions) << c.name;
    }
}

TEST(FormVantor, HandsTheChartOneBarPerBootedSessionOldestFirst) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    const std::vector<ChartPoint>& bars = w.Chart1->Series1->points();
    ASSERT_EQ(bars.size(), 4u);
    const std::pair<const char*, double> expected[] = {
        {"2024-03-07", 3}, {"2024-03-08", 0}, {"2024-03-09", 9}, {"2024-03-10", 0}};
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].label, expected[i].first) << i;
        EXPECT_NEAR(bars[i].hours, expected[i].second, 1.0 / 3600) << i;
    }
}

TEST(FormVantor, GivesTheSameWindowForTwoRefreshesOfTheSameLog) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    const WindowContents first = ContentsOf(w);
    w.TBRefresh->click();
    EXPECT_EQ(logs.calls(), 2);
    EXPECT_TRUE(ContentsOf(w) == first);
    EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 5);
}

TEST(FormVantor, HidesShowsAndKeepsTheUserColumnAcrossFills) {
    const LogEntries noUser = {Shutdown("2024-03-07 23:00:00"), Boot("2024-03-07 20:00:00")};
    const LogEntries withUser = FiveSessionLog();
    const struct {
        const char* step;
        LogEntries log;
        int dragTo;  // the user's drag before this fill, 0 for none
        int width;
        bool hidden;
    } steps[] = {
        {"first fill without users hides it", noUser, 0, 0, true},
        {"an empty history leaves it hidden", {}, 0, 0, true},
        {"a user shows it again at 127", withUser, 0, 127, false},
        {"a dragged width is kept", withUser, 200, 200, false},
        {"an empty history leaves it as dragged", {}, 0, 200, false},
        {"no users hide it again", noUser, 0, 0, true},
    };
    std::vector<LogEntries> logs;
    for (const auto& s : steps) logs.push_back(s.log);
    ScriptedLogs source(logs);
    TFormVantor w(source.factory());
    QHeaderView* header = w.RzLWMsg->horizontalHeader();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        if (s.dragTo != 0) header->resizeSection(SessionTableModel::User, s.dragTo);
        if (i > 0) w.TBRefresh->click();
        EXPECT_EQ(header->sectionSize(SessionTableModel::User), s.width) << s.step;
        EXPECT_EQ(header->isSectionHidden(SessionTableModel::User), s.hidden) << s.step;
    }
}

TEST(FormVantor, LaysOutTheListColumns) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    ShowAndActivate(w);
    QHeaderView* header = w.RzLWMsg->horizontalHeader();
    const int widths[] = {18, 150, 150, 100, 127};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(header->sectionSize(c), widths[c]) << c;
    EXPECT_TRUE(header->stretchLastSection());
    EXPECT_EQ(header->sectionPosition(5) + header->sectionSize(5), w.RzLWMsg->viewport()->width());
    EXPECT_TRUE(w.RzLWMsg->showGrid());
    EXPECT_EQ(w.RzLWMsg->selectionBehavior(), QAbstractItemView::SelectRows);
    const QPalette list = w.RzLWMsg->palette();
    EXPECT_EQ(list.color(QPalette::Inactive, QPalette::Highlight),
              list.color(QPalette::Active, QPalette::Highlight));
}

TEST(FormVantor, OpensTheUpdateAndHomePagesFromButtonsAndAccessKeys) {
    OpenedUrls opened;
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    ShowAndActivate(w);
    const QUrl home(QString::fromLatin1(kHomePageUrl));
    const QUrl update(QString::fromLatin1(kHomePageUrl) + QStringLiteral("/vantor.html"));
    w.TBUpdate->click();
    w.TBHomePage->click();
    // H belongs to both Help and Home page; Help is hidden, so H opens the home page.
    // An access key presses the button visibly and clicks it a moment later.
    QTest::keyClick(w.windowHandle(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.urls.size() == 3; }));
    QTest::keyClick(w.windowHandle(), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.urls.size() == 4; }));
    EXPECT_EQ(opened.urls, (std::vector<QUrl>{update, home, home, update}));
}

TEST(FormVantor, WritesTheUptimeAtEachTick) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.LabTimeText->text().isEmpty(); }, 3000));
    const QRegularExpression duration(
        QStringLiteral("^(?:(\\d+) 天)?(?:(\\d+) 时)?(?:(\\d+) 分)?(?:(\\d+) 秒)?$"));
    const QRegularExpressionMatch m = duration.match(w.LabTimeText->text());
    ASSERT_TRUE(m.hasMatch()) << w.LabTimeText->text().toStdString();
    const long long shown = m.captured(1).toLongLong() * 86400 + m.captured(2).toLongLong() * 3600 +
                            m.captured(3).toLongLong() * 60 + m.captured(4).toLongLong();
    const auto now = static_cast<long long>(SecondsSinceSystemStart());
    EXPECT_LE(shown, now);
    EXPECT_GE(shown, now - 3);
}

TEST(FormVantor, HidesHelpWithoutLeavingAGapInTheToolBar) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    ShowAndActivate(w);
    EXPECT_FALSE(w.TBHelp->isVisible());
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

TEST(FormVantor, OpensCentredAtItsSizeOnTheListPage) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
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
    w.RzPageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.RzPageControl1->tabBar()->tabTextColor(1), blue);
    EXPECT_NE(w.RzPageControl1->tabBar()->tabTextColor(0), blue);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("开机/关机日志"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("运行时间图表"));
    EXPECT_EQ(w.LabTime->text(), QStringLiteral(" Windows已运行时间:"));
}

TEST(FormVantor, ExitClosesTheWindow) {
    ScriptedLogs logs({LogEntries{}});
    TFormVantor w(logs.factory());
    ShowAndActivate(w);
    w.TBExit->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(FormVantor, ShowsTheSampleLogOfTheDemo) {
    const std::string path = VANTOR_TEST_DATA_DIR "/sample-three-weeks.wtmp";
    const TFormVantor::SourceFactory sampleLog = [path] {
        std::string error;
        auto source = OpenLogFile(path, error);
        EXPECT_TRUE(source) << error;
        return source;
    };
    TFormVantor w(sampleLog);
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
