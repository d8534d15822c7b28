// Which log the window shows: a saved one shown as saved, another opened by Ctrl+O or a drop,
// one that cannot be opened leaving the log shown, and this computer's log chosen again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <filesystem>
#include <utility>

#include "gui_fixtures.h"
#include "mainwindow/computer_chooser.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/uptime_pane_texts.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

// Handed to the window as the name of this computer's log; the notice about a refused file quotes
// it as the log still shown.
const QString kLiveName = QStringLiteral("本机日志");

/// A saved login log whose newest record is a login two minutes after the boot it follows.
std::vector<WtmpEntry> SavedWtmp() {
    // Two sessions: the first is closed by its shutdown, the second is still open. The log's end
    // must come out as 09:02, the login, and not 09:00, the newest boot.
    return {BootEntry(Utc("2024-03-08 08:00:00")),
            LoginEntry("anna", "tty7", Utc("2024-03-08 08:02:00")),
            ShutdownEntry(Utc("2024-03-08 18:00:00")), BootEntry(Utc("2024-03-09 09:00:00")),
            LoginEntry("ben", "tty7", Utc("2024-03-09 09:02:00"))};
}

QString FileNameOf(const ScratchFile& file) {
    return QString::fromStdString(std::filesystem::path(file.path()).filename().string());
}

/// The file's name as the window's notices give it.
QString NameOf(const ScratchFile& file) {
    // The window writes paths with the platform's separators, so the expected texts must as well.
    return QDir::toNativeSeparators(QString::fromStdString(file.path()));
}

// Top row first, as listed. The tests expect the newest boot on top, so these lists run backwards
// in time.
std::vector<QString> Boots(const TFormVantor& w) {
    return ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Boot);
}

std::vector<QString> Statuses(const TFormVantor& w) {
    return ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Status);
}

/// What tells the saved log file apart from this computer's log.
void ExpectShownAsSaved(const TFormVantor& w, const QString& fileName, const QString& notice,
                        const QString& end) {
    EXPECT_TRUE(w.showsSavedLog());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor - ") + fileName);
    EXPECT_EQ(w.LabTime->text(), QStringLiteral(" 日志截至:"));
    EXPECT_EQ(w.LabTimeText->text(), end);
    EXPECT_FALSE(w.PanNotice->isHidden());
    EXPECT_EQ(w.LabNotice->text(), notice);
    // isHidden asks whether the widget itself was hidden, so these checks also hold for a window
    // that was never shown, where isVisible would be false throughout.
    EXPECT_FALSE(w.LinkLiveLog->isHidden());
}

// The notice is left out on purpose: after a refused file this computer's log is still shown, but
// with a notice above it. The uptime's text is left out too, as it changes with the clock.
void ExpectShownAsLive(const TFormVantor& w) {
    EXPECT_FALSE(w.showsSavedLog());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor"));
    EXPECT_EQ(w.LabTime->text(), UptimeCaption());
    EXPECT_TRUE(w.LinkLiveLog->isHidden());
}

}  // namespace

TEST(FormVantorLogChoice, ShowsASavedLogAsSaved) {
    ScratchFile file("saved.wtmp");
    WriteWtmp(file.path(), SavedWtmp());
    ScriptedLogs empty({LogEntries{}});
    const struct {
        const char* what;
        TFormVantor::SourceFactory source;
        // The name is what the window displays, while the records come from the source. The second
        // case can therefore name a file that does not exist, and its title must still be the last
        // part of that path.
        QString name, fileName, notice, end;
        std::vector<QString> statuses;
    } cases[] = {
        {"a wtmp file: its newest record is a login, after the newest boot",
         SavedLogSource(file.path()),
         NameOf(file),
         FileNameOf(file),
         QStringLiteral("读取的日志：") + NameOf(file),
         QStringLiteral("2024-03-09 09:02:00"),
         {QStringLiteral("保存日志时仍在运行"), QStringLiteral("正常关机")}},
        {"a log without records",
         empty.factory(),
         QStringLiteral("/saved/empty.evtx"),
         QStringLiteral("empty.evtx"),
         QStringLiteral("“/saved/empty.evtx”中没有会话可以显示：文件中没有任何记录。"),
         QStringLiteral("无记录"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormVantor w(c.source, c.name, false, LogOrigin::Saved);
        AwaitRead(w);
        ExpectShownAsSaved(w, c.fileName, c.notice, c.end);
        EXPECT_EQ(Statuses(w), c.statuses);
        // The uptime of this computer never replaces the log's end.
        w.Timer1Timer();
        // The timer's handler was called directly instead of waiting for a tick. With this
        // computer's log it would renew the uptime; here the label must keep the log's end.
        EXPECT_EQ(w.LabTimeText->text(), c.end);
    }
}

TEST(FormVantorLogChoice, CtrlOOpensTheChosenLogAndRefreshReadsItAgain) {
    ScratchFile file("chosen.wtmp");
    std::vector<WtmpEntry> saved = SavedWtmp();
    WriteWtmp(file.path(), saved);
    ScriptedLogs live({FiveSessionLog()});
    TFormVantor w(live.factory(), kLiveName);
    AwaitRead(w);
    int asked = 0;
    // Captured by reference, so setting it later changes what the next dialog answers. While it is
    // empty the dialog gives an empty list, as when the user closes it without choosing.
    QString answer;
    // Takes the place of the file dialog, which would wait for a user. It must be given the window
    // as its parent.
    w.askLogFile = [&](QWidget* parent) {
        EXPECT_EQ(parent, &w);
        ++asked;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    };
    ShowAndActivate(w);
    const std::vector<QString> liveBoots = Boots(w);

    // A dialog closed without a file changes nothing, and reads nothing.
    QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    AwaitRead(w);
    EXPECT_EQ(asked, 1);
    // The one read is that of the window's start.
    EXPECT_EQ(live.calls(), 1);
    EXPECT_EQ(Boots(w), liveBoots);
    ExpectShownAsLive(w);

    answer = NameOf(file);
    QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    AwaitRead(w);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Boots(w), (std::vector<QString>{"2024-03-09 09:00:00", "2024-03-08 08:00:00"}));
    ExpectShownAsSaved(w, FileNameOf(file), QStringLiteral("读取的日志：") + NameOf(file),
                       QStringLiteral("2024-03-09 09:02:00"));

    // 刷新 reads the file shown, as it is now.
    saved.push_back(ShutdownEntry(Utc("2024-03-09 17:00:00")));
    // The shutdown closes the session of 09:00 and this boot opens a third, so the refreshed list
    // has three rows where it had two.
    saved.push_back(BootEntry(Utc("2024-03-10 07:30:00")));
    WriteWtmp(file.path(), saved);
    w.TBRefresh->click();
    AwaitRead(w);
    // This computer's log was not touched: the refresh went to the file.
    EXPECT_EQ(live.calls(), 1);
    EXPECT_EQ(Boots(w), (std::vector<QString>{"2024-03-10 07:30:00", "2024-03-09 09:00:00",
                                              "2024-03-08 08:00:00"}));
    // The end moves from 09:02 on the 9th to the new boot, now the newest record in the file.
    EXPECT_EQ(w.LabTimeText->text(), QStringLiteral("2024-03-10 07:30:00"));

    // And back: this computer's log, read anew, with its uptime at once.
    QTest::mouseClick(w.LinkLiveLog, Qt::LeftButton);
    AwaitRead(w);
    // The second read shows that going back reads the log again rather than bringing back the rows
    // kept from before.
    EXPECT_EQ(live.calls(), 2);
    EXPECT_EQ(Boots(w), liveBoots);
    EXPECT_EQ(Statuses(w).front(), QStringLiteral("正常,运行中..."));
    ExpectShownAsLive(w);
    // The uptime depends on the machine, so its form is checked and not its value. Days, hours,
    // minutes and seconds may each be left out, but the anchors refuse a leftover date such as
    // 2024-03-10 07:30:00.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(\\d+ 天)?(\\d+ 时)?(\\d+ 分)?(\\d+ 秒)?$"))
                    .match(w.LabTimeText->text())
                    .hasMatch())
        << w.LabTimeText->text().toStdString();
    EXPECT_TRUE(w.PanNotice->isHidden());
}

TEST(FormVantorLogChoice, KeepsTheLogShownWhenTheChosenOneCannotBeOpened) {
    ScratchFile shown("shown.wtmp"), notALog("notes.txt");
    WriteWtmp(shown.path(), SavedWtmp());
    // A file that exists and can be read but holds no log, beside a path with no file at all: the
    // two fail for different reasons and must leave the window in the same state.
    WriteBytes(notALog.path(), std::vector<uint8_t>(100, 'x'));
    const QString missing = QString::fromStdString(shown.path() + ".gone");
    for (const QString& refused : {missing, NameOf(notALog)}) {
        SCOPED_TRACE(refused.toStdString());
        ScriptedLogs live({FiveSessionLog()});
        TFormVantor w(live.factory(), kLiveName);
        AwaitRead(w);
        const std::vector<QString> liveBoots = Boots(w);
        w.openSavedLog(refused);
        AwaitRead(w);
        EXPECT_EQ(Boots(w), liveBoots);
        ExpectShownAsLive(w);
        // The reason differs between the two files, so the notice is checked by its beginning and
        // its closing full stop. Both names go into one call of arg, which keeps a percent sign in
        // a path from being taken for the second place marker.
        EXPECT_TRUE(w.LabNotice->text().startsWith(
            QStringLiteral("无法打开“%1”，窗口仍显示“%2”的会话。原因：")
                .arg(QDir::toNativeSeparators(refused), kLiveName)))
            << w.LabNotice->text().toStdString();
        EXPECT_TRUE(w.LabNotice->text().endsWith(QStringLiteral("。")))
            << w.LabNotice->text().toStdString();
        // 刷新 reads the log still shown.
        w.TBRefresh->click();
        AwaitRead(w);
        // The count goes from 1 to 2: the refused file did not become what a refresh reads. The
        // good read also takes the notice away.
        EXPECT_EQ(live.calls(), 2);
        EXPECT_TRUE(w.PanNotice->isHidden());

        // A saved log shown stays shown, with its end.
        w.openSavedLog(NameOf(shown));
        AwaitRead(w);
        w.openSavedLog(refused);
        AwaitRead(w);
        EXPECT_EQ(Boots(w), (std::vector<QString>{"2024-03-09 09:00:00", "2024-03-08 08:00:00"}));
        EXPECT_TRUE(w.showsSavedLog());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor - ") + FileNameOf(shown));
        EXPECT_EQ(w.LabTimeText->text(), QStringLiteral("2024-03-09 09:02:00"));
        EXPECT_TRUE(w.LabNotice->text().startsWith(
            QStringLiteral("无法打开“%1”，窗口仍显示“%2”的会话。")
                .arg(QDir::toNativeSeparators(refused), NameOf(shown))));
        // Still 2, so a refusal while a saved log is shown does not fall back to this computer's
        // log.
        EXPECT_EQ(live.calls(), 2);
    }
}

TEST(FormVantorLogChoice, OpensDroppedLocalFiles) {
    ScratchFile file("dropped.wtmp"), other("other.wtmp");
    WriteWtmp(file.path(), SavedWtmp());
    WriteWtmp(other.path(), SavedWtmp());
    const QUrl local = QUrl::fromLocalFile(NameOf(file));
    // What is dropped and whether the window takes it. The text case carries the path of a good
    // log, but as plain text, so it shows that the window goes by the URLs and not by what the
    // text says.
    const struct {
        const char* what;
        QList<QUrl> urls;
        QString text;
        bool opens;
        bool several = false;  // shown by computer
    } cases[] = {
        {"one local file", {local}, {}, true},
        {"two local files", {local, QUrl::fromLocalFile(NameOf(other))}, {}, true, true},
        {"a web address", {QUrl(QStringLiteral("https://example.com/System.evtx"))}, {}, false},
        {"text", {}, NameOf(file), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLogs live({FiveSessionLog()});
        TFormVantor w(live.factory(), kLiveName);
        AwaitRead(w);
        QMimeData data;
        // Set only when the case has some, so that the data offers no format the case does not
        // mean to test.
        if (!c.urls.isEmpty()) data.setUrls(c.urls);
        if (!c.text.isEmpty()) data.setText(c.text);
        const QPoint at = w.rect().center();
        // The enter event comes first, as in a real drag: Qt gives a drop to a widget that has
        // accepted the drag entering it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        EXPECT_EQ(enter.isAccepted(), c.opens);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        AwaitRead(w);
        EXPECT_EQ(w.showsSavedLog(), c.opens);
        // Asked relative to the window because the window itself is never shown here, which would
        // make isVisible false in every case.
        EXPECT_EQ(w.ComputerBox->isVisibleTo(&w), c.several);
        // One file must look just like a log opened by Ctrl+O. Two files are told by the chooser
        // checked above. A refused drop must cause no read beyond the first.
        if (c.opens && !c.several) {
            ExpectShownAsSaved(w, FileNameOf(file), QStringLiteral("读取的日志：") + NameOf(file),
                               QStringLiteral("2024-03-09 09:02:00"));
        } else if (!c.opens) {
            EXPECT_EQ(live.calls(), 1);
        }
    }
}

TEST(FormVantorLogChoice, TheLongestEndFitsTheDefaultWidthWithUsersAndAScrollBarInEveryStyle) {
    // Enough days for the list to scroll, each with a user; the last still running when saved.
    std::vector<WtmpEntry> entries;
    // Days are added as 86400 seconds to a UTC time, so the boots stay at 08:00 from 1 March to 30
    // March.
    const int64_t first = Utc("2024-03-01 08:00:00");
    for (int day = 0; day < 30; ++day) {
        const int64_t boot = first + day * 86400;
        entries.push_back(BootEntry(boot));
        entries.push_back(LoginEntry("xiaoming", "tty7", boot + 60));
        // Day 29, the last, gets no shutdown. Its session is the newest and so stands in row 0
        // with the longest status text.
        if (day < 29) entries.push_back(ShutdownEntry(boot + 3600));
    }
    ScratchFile file("long-end.wtmp");
    WriteWtmp(file.path(), entries);
    const QString shown = QApplication::style()->name();
    for (const QString& style : {QStringLiteral("Windows"), QStringLiteral("Fusion")}) {
        QApplication::setStyle(QStyleFactory::create(style));
        TFormVantor w(SavedLogSource(file.path()), QString::fromStdString(file.path()), false,
                      LogOrigin::Saved);
        AwaitRead(w);
        ShowAndActivate(w);
        QTest::qWait(50);
        // The scroll bar takes width from the columns. Without it the test would pass on an easier
        // layout than the one it is about.
        ASSERT_TRUE(w.RzLWMsg->verticalScrollBar()->isVisible()) << style.toStdString();
        const QModelIndex end = w.RzLWMsg->model()->index(0, SessionTableModel::Status);
        ASSERT_EQ(end.data().toString(), QStringLiteral("保存日志时仍在运行"));
        // A cut text's tip begins with the whole text; a whole one's does not repeat it.
        const QRect cell = w.RzLWMsg->visualRect(end);
        // An item view handles tool tips on its viewport, so the event goes there, with the cell's
        // centre given in the viewport's coordinates and on the screen.
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        w.RzLWMsg->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(w.RzLWMsg->viewport(), &help);
        // The tip is used to find out whether the status was drawn whole: getting the text of
        // WholeTextTipRole would mean that the column had cut it.
        EXPECT_NE(QToolTip::text().toStdString(),
                  end.data(SessionTableModel::WholeTextTipRole).toString().toStdString())
            << style.toStdString();
        QToolTip::hideText();
        // The layout's widths stay; the user column gives what is lacking.
        const QHeaderView* columns = w.RzLWMsg->horizontalHeader();
        // These three columns take 150 + 150 + 100 = 400 pixels in both styles, so the room for
        // the long status has to come from elsewhere.
        for (const auto& [column, width] :
             {std::pair{SessionTableModel::Boot, 150}, std::pair{SessionTableModel::Shutdown, 150},
              std::pair{SessionTableModel::RunTime, 100}})
            EXPECT_EQ(columns->sectionSize(column), width) << style.toStdString();
        // The user column may shrink to make that room, but must stay wider than 60 pixels.
        EXPECT_GT(columns->sectionSize(SessionTableModel::User), 60) << style.toStdString();
    }
    // The style belongs to the application, so the one found at the start is put back for the
    // tests that follow.
    QApplication::setStyle(QStyleFactory::create(shown));
}
