// Several logs in the window: a 计算机 chooser above the list names every computer with its
// figures, and the list, the chart and the status bar show the one chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui_fixtures.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/computer_chooser.h"
#include "mainwindow/saved_log_source.h"
#include "support/scratch_dir.h"
#include "support/wtmp_writer.h"

namespace {

const QString kLiveName = QStringLiteral("本机日志");

// Host folders as a fleet's logs are collected: alpha with one session of ten hours, beta with
// two of five and three hours; and a file that is no log.
void WriteHosts(const ScratchDir& dir) {
    std::filesystem::create_directories(dir.Path("alpha"));
    std::filesystem::create_directories(dir.Path("beta"));
    WriteWtmp(dir.Path("alpha/wtmp"),
              std::vector<WtmpEntry>{BootEntry(Utc("2024-03-08 08:00:00")),
                                     ShutdownEntry(Utc("2024-03-08 18:00:00"))});
    WriteWtmp(dir.Path("beta/wtmp"),
              std::vector<WtmpEntry>{BootEntry(Utc("2024-03-08 08:00:00")),
                                     ShutdownEntry(Utc("2024-03-08 13:00:00")),
                                     BootEntry(Utc("2024-03-09 08:00:00")),
                                     ShutdownEntry(Utc("2024-03-09 11:00:00"))});
    std::ofstream(dir.Path("README")) << "not a log\n";
}

// The chooser's caption and its computers.
std::vector<QString> Items(const TFormVantor& w) {
    std::vector<QString> items = {w.ComputerBox->findChild<QLabel*>()->text()};
    for (int i = 0; i < w.ComputerBox->box()->count(); ++i)
        items.push_back(w.ComputerBox->box()->itemText(i));
    return items;
}

// What the window shows of a log opened alone.
WindowContents ContentsAlone(const std::string& file) {
    TFormVantor alone(SavedLogSource(file), QString::fromStdString(file), false, LogOrigin::Saved);
    AwaitRead(alone);
    return ContentsOf(alone);
}

TEST(FormVantorComputers, AFolderIsShownByTheComputerChosen) {
    const ScratchDir dir("window_hosts");
    WriteHosts(dir);
    ScriptedLogs live({FiveSessionLog()});
    TFormVantor w(live.factory(), kLiveName);
    AwaitRead(w);
    EXPECT_FALSE(w.ComputerBox->isVisibleTo(&w));
    ShowAndActivate(w);

    w.openSeveralLogs({QString::fromStdString(dir.path().string())});
    AwaitRead(w);
    EXPECT_TRUE(w.ComputerBox->isVisibleTo(&w));
    EXPECT_EQ(Items(w), (std::vector<QString>{QStringLiteral("计算机："),
                                              QStringLiteral("alpha（1 次，共 10 小时）"),
                                              QStringLiteral("beta（2 次，共 8 小时）")}));
    EXPECT_EQ(w.LabNotice->text(), QStringLiteral("已读取 2 个日志、2 台计算机，跳过 1 个文件。"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor - alpha"));
    EXPECT_EQ(ContentsOf(w), ContentsAlone(dir.Path("alpha/wtmp")));

    // The next computer, chosen by the keyboard as by the mouse.
    w.ComputerBox->box()->setFocus();
    QTest::keyClick(w.ComputerBox->box(), Qt::Key_Down);
    AwaitRead(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor - beta"));
    EXPECT_EQ(ContentsOf(w), ContentsAlone(dir.Path("beta/wtmp")));
    EXPECT_TRUE(w.ComputerBox->isVisibleTo(&w));

    // Back to this computer's log, without the chooser.
    w.LiveLogClick();
    AwaitRead(w);
    EXPECT_FALSE(w.ComputerBox->isVisibleTo(&w));
    EXPECT_FALSE(w.showsSavedLog());
}

// Ctrl+O with several files chosen shows them by computer; a folder that holds no log is said in
// the notice, and the window keeps what it showed.
TEST(FormVantorComputers, SeveralFilesChosenAreShownByComputer) {
    const ScratchDir dir("window_chosen");
    WriteHosts(dir);
    ScriptedLogs live({FiveSessionLog()});
    TFormVantor w(live.factory(), kLiveName);
    AwaitRead(w);
    QStringList answer = {QString::fromStdString(dir.Path("beta/wtmp")),
                          QString::fromStdString(dir.Path("alpha/wtmp"))};
    w.askLogFile = [&](QWidget*) { return answer; };
    ShowAndActivate(w);
    QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    AwaitRead(w);
    EXPECT_EQ(Items(w).size(), 3u);
    EXPECT_EQ(w.LabNotice->text(), QStringLiteral("已读取 2 个日志、2 台计算机，跳过 0 个文件。"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor - alpha"));

    const WindowContents shown = ContentsOf(w);
    std::filesystem::create_directories(dir.Path("notes"));
    std::ofstream(dir.Path("notes/README")) << "not a log\n";
    answer = {QString::fromStdString(dir.Path("notes"))};
    QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    AwaitRead(w);
    EXPECT_EQ(w.LabNotice->text(), QStringLiteral("所选的文件和文件夹中没有日志。"));
    EXPECT_EQ(ContentsOf(w), shown);
}

}  // namespace
