// The chart page's picture saved to a file, and its right-click menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "gui_fixtures.h"
#include "mainwindow/chart_view_switch.h"
#include "mainwindow/run_time_chart_view.h"
#include "refresh/vantor_texts.h"
#include "report/day_chart_svg.h"
#include "support/scratch_file.h"

namespace {

QByteArray Contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(FormVantorChartSave, TheChartsMenuShowsItsActionWithItsKey) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    EXPECT_EQ(w.ChartSwitch->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(w.ChartSwitch->actions().size(), 1);
    const QAction* save = w.ChartSwitch->actions().front();
    EXPECT_EQ(save->text(), QStringLiteral("保存图表为 PNG/SVG…"));
    EXPECT_EQ(save->shortcut().toString(), QStringLiteral("Ctrl+Shift+S"));
    EXPECT_TRUE(save->isShortcutVisibleInContextMenu());
    // The key is the chart page's, wherever its focus is: the list has Ctrl+S and its kin.
    ShowAndActivate(w);
    for (QWidget* page : {w.TabSheet2, w.TabSheet1}) {
        w.RzPageControl1->setCurrentWidget(page);
        EXPECT_EQ(save->isEnabled(), page == w.TabSheet2);
    }
    // The dialog would wait for a user: the key is seen reaching the action.
    QObject::disconnect(save, &QAction::triggered, &w, nullptr);
    QSignalSpy triggered(save, &QAction::triggered);
    w.RzPageControl1->setCurrentWidget(w.TabSheet2);
    w.RzPageControl1->tabBar()->setFocus();
    QTest::keyClick(w.RzPageControl1->tabBar(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(triggered.count(), 1);
}

TEST(FormVantorChartSave, WritesThePictureShownOrTheDaysAsSvgAndSaysWhere) {
    ScriptedLogs logs({FiveSessionLog()});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ShowAndActivate(w);
    w.RzPageControl1->setCurrentWidget(w.TabSheet2);
    ScratchFile png("chart.png"), svg("chart.svg"), weeks("weeks.svg"), users("users.svg");

    for (const ChartViewSwitch::View view :
         {ChartViewSwitch::PerSession, ChartViewSwitch::UsersPerDay, ChartViewSwitch::PerDay}) {
        w.ChartSwitch->showView(view);
        QApplication::processEvents();
        // Measured before the notice that tells the file takes its room.
        const QSize shown = w.ChartSwitch->currentWidget()->size();
        EXPECT_EQ(w.saveChart(QString::fromStdString(png.path())), QString());
        const QImage picture(QString::fromStdString(png.path()), "PNG");
        EXPECT_EQ(picture.size(), shown) << view;
    }
    EXPECT_EQ(w.LabNotice->text(),
              QStringLiteral("图表已保存到“%1”。")
                  .arg(QDir::toNativeSeparators(QString::fromStdString(png.path()))));

    EXPECT_EQ(w.saveChart(QString::fromStdString(svg.path())), QString());
    EXPECT_EQ(Contents(svg.path()),
              QByteArray::fromStdString(DayChartSvg(w.ChartSwitch->days(), DefaultVantorTexts())));
    EXPECT_TRUE(Contents(svg.path()).startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));

    // A week's bars have no drawing outside the window; a folder that is not there, no file.
    const struct {
        ChartViewSwitch::View view;
        std::string path;
        QString problem;
    } refused[] = {
        {ChartViewSwitch::PerWeek, weeks.path(),
         QStringLiteral("无法保存图表到“%1”。原因：只有按日的图表可以保存为 SVG。")
             .arg(QDir::toNativeSeparators(QString::fromStdString(weeks.path())))},
        // Nor have the accounts' days: the page's SVG is of the awake days alone.
        {ChartViewSwitch::UsersPerDay, users.path(),
         QStringLiteral("无法保存图表到“%1”。原因：只有按日的图表可以保存为 SVG。")
             .arg(QDir::toNativeSeparators(QString::fromStdString(users.path())))},
        {ChartViewSwitch::PerDay, "/no-such-folder/x.png",
         QDir::toNativeSeparators(QStringLiteral("无法保存图表到“/no-such-folder/x.png”。原因："))},
    };
    for (const auto& r : refused) {
        w.ChartSwitch->showView(r.view);
        NextBoxes boxes;
        const QString problem = w.saveChart(QString::fromStdString(r.path));
        EXPECT_TRUE(problem.startsWith(r.problem)) << problem.toStdString();
        EXPECT_TRUE(problem.endsWith(QStringLiteral("。"))) << problem.toStdString();
        EXPECT_EQ(boxes.seen, 1);
        EXPECT_EQ(boxes.text, problem);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(r.path)));
    }
}
