// The notice above the window's pages: a list cut short by a damaged record, a log that cannot
// be opened at start, one that can no longer be opened at a later Refresh, and the notice gone
// again once the log reads whole.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>

#include "gui_fixtures.h"
#include "history/logs/log_file.h"
#include "history/logs/login/wtmp_source.h"
#include "mainwindow/display_text.h"
#include "mainwindow/program_entry.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/saved_log_source.h"
#include "mainwindow/session_table_model.h"
#include "mainwindow/tool_bar_panel.h"
#include "support/evt_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

// The four status pane captions of a window that lists no session. They are compared as one vector
// with what Captions returns, so their order has to be that of the panes.
const std::vector<QString> kNoFigures = {"记录数:0", "天数:0", "总计:0小时", "平均:0(小时/次)"};

/// Why reading source stops short of its end, as the reader itself says it.
ReadProblems ReasonOf(EventSource& source) {
    // When opening fails nothing is read, and Problems() already holds the reason.
    if (!source.Open()) return source.Problems();
    LogEvent record;
    // The records themselves are dropped. The loop ends on the first status other than Record, be
    // it the end of the log or a stop, and only then does Problems() tell what the whole read came
    // to. An empty result means that the reader had nothing to report.
    while (source.ReadOlder(record) == ReadStatus::Record) {
    }
    return source.Problems();
}

// Chooses the reader from the file as OpenLogFile does, then lets the overload above read it
// through. Where no reader is made, the single problem filled in by OpenLogFile is the whole
// reason.
ReadProblems ReasonOf(const std::string& path) {
    ReadProblem error;
    const std::unique_ptr<EventSource> source = OpenLogFile(path, error);
    return source ? ReasonOf(*source) : ReadProblems{error};
}

/// Two sessions as a saved .evt whose older shutdown record has a closing length of 0, so that
/// reading stops there with the newer session read.
std::vector<uint8_t> EvtWithADamagedRecord() {
    // Listed oldest first, so index 1 is the shutdown of 2024-03-08, the record damaged below.
    const std::vector<EventRecordEntry> oldestFirst = {
        {evt_id::kBoot, Utc("2024-03-08 08:00:00"), {}, 0},
        {evt_id::kShutdown, Utc("2024-03-08 18:00:00"), {}, 0},
        {evt_id::kBoot, Utc("2024-03-09 09:00:00"), {}, 0},
        {evt_id::kShutdown, Utc("2024-03-09 17:00:00"), {}, 0},
    };
    EvtImage image = BuildEvt(oldestFirst);
    // The closing length is the last 4 bytes of a record, hence the offset lengths[1] - 4. Reading
    // goes from the newest record back: records 3 and 2 give the session of 2024-03-09, then
    // record 1 stops it, and record 0 is never reached.
    image.Put32(image.OffsetIn(1, image.lengths[1] - 4), 0);
    return image.bytes;
}

// Two full sessions, oldest entry first, each made of a boot, a login and a shutdown. The first
// three entries are a complete day by themselves, which the refresh test relies on when it
// shortens the log.
std::vector<WtmpEntry> TwoDaysOfWtmp() {
    return {BootEntry(Utc("2024-03-08 08:00:00")),
            LoginEntry("anna", "tty7", Utc("2024-03-08 08:02:00")),
            ShutdownEntry(Utc("2024-03-08 18:00:00")),
            BootEntry(Utc("2024-03-09 09:00:00")),
            LoginEntry("ben", "tty7", Utc("2024-03-09 09:02:00")),
            ShutdownEntry(Utc("2024-03-09 17:00:00"))};
}

/// The same two days with a last record cut off after 100 of its bytes.
std::vector<uint8_t> WtmpCutInItsLastRecord() {
    const std::vector<WtmpEntry> log = TwoDaysOfWtmp();
    // The 100 bytes come after the six whole entries, so both sessions keep their shutdown and the
    // cut costs no session.
    return EncodeWtmp(log, 100);
}

// Asks isHidden() rather than isVisible(): a child of a window that was never shown is not visible
// even when it is meant to be seen, and most tests here never show the window.
bool NoticeShown(const TFormVantor& w) { return !w.PanNotice->isHidden(); }

// The reason as a notice ends with it: a sentence of its own.
QString Reason(const ReadProblems& reason) {
    return QStringLiteral("原因：") + FromCp936(ProblemsText(reason, ProblemLanguage::Chinese)) +
           QStringLiteral("。");
}

}  // namespace

// A record cut off at the end of a wtmp (or still being written) is skipped: every session is
// listed, and the notice says so, as information rather than damage.
TEST(FormVantorNotice, TellsASkippedPartialRecordWithEverySessionListed) {
    ScratchFile file("cut.wtmp");
    WriteBytes(file.path(), WtmpCutInItsLastRecord());
    const QString name = QString::fromStdString(file.path());
    TFormVantor w(SavedLogSource(file.path()), name);
    // The read runs beside the window, so the model, the notice and lastScan() may be checked only
    // once this returns.
    AwaitRead(w);
    EXPECT_EQ(ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Boot),
              (std::vector<QString>{"2024-03-09 09:00:00", "2024-03-08 08:00:00"}));
    // A skipped partial record still counts as a complete read, although the notice is shown.
    EXPECT_TRUE(w.lastScan().complete);
    ASSERT_TRUE(NoticeShown(w));
    // The offset is where the six whole records end: 6 times 384 bytes is 2304. The 100 bytes are
    // what was written of the seventh.
    EXPECT_EQ(w.LabNotice->text(),
              QStringLiteral("已读完“") + name +
                  QStringLiteral("”，列出了全部 2 条会话。说明：跳过了文件末尾一条不完整的记录："
                                 "偏移 2304 处的 100 字节。"));
}

// Checks the notice in parts: its opening with the file name, the number of sessions read, the
// boot of the oldest one, and the reason at its end. The reason is taken from a separate read of
// the same file, so the reader's wording is not repeated here.
TEST(FormVantorNotice, SaysWhereADamagedLogStopsTheList) {
    const struct {
        const char* name;
        const char* file;
        std::vector<uint8_t> bytes;
        std::vector<QString> boots;  // the sessions read before the damage
    } cases[] = {
        {"a .evt with a damaged record",
         "damaged.evt",
         EvtWithADamagedRecord(),
         {"2024-03-09 09:00:00"}},
    };
    for (const auto& c : cases) {
        ScratchFile file(c.file);
        WriteBytes(file.path(), c.bytes);
        const ReadProblems reason = ReasonOf(file.path());
        // Without this check a file that reads whole would fail further down with a less telling
        // message, as there would be no reason for the notice to end with.
        ASSERT_FALSE(reason.empty()) << c.name << ": the reader reads this file whole";

        const QString name = QString::fromStdString(file.path());
        TFormVantor w(SavedLogSource(file.path()), name);
        AwaitRead(w);
        EXPECT_EQ(ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Boot), c.boots) << c.name;
        ASSERT_TRUE(NoticeShown(w)) << c.name;
        const QString notice = w.LabNotice->text();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("列表不完整：读取“") + name +
                                      "”时在一条损坏的记录处停止"))
            << c.name << ": " << notice.toStdString();
        const QString count = QString::number(c.boots.size()) + QStringLiteral(" 条会话");
        EXPECT_TRUE(notice.contains(count)) << c.name << ": " << notice.toStdString();
        // The list is newest first, so the last of boots is the oldest session read. A case
        // therefore needs at least one boot, since back() on an empty vector is undefined.
        EXPECT_TRUE(notice.contains(QStringLiteral("最早的一条在 ") + c.boots.back()))
            << c.name << ": " << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(Reason(reason))) << c.name << ": " << notice.toStdString();
    }
}

TEST(FormVantorNotice, SaysMemoryRanOutRatherThanDamageWhereverAnAllocationFails) {
    /// Gives its first record, then throws std::bad_alloc.
    class ExhaustedSource : public ScriptedSource {
      public:
        ExhaustedSource() : ScriptedSource(FiveSessionLog()) {}
        ReadStatus ReadOlder(LogEvent& record) override {
            // The counter is compared before it goes up: the first call sees 0 and passes a record
            // on, the second sees 1 and throws.
            if (reads_++ == 1) throw std::bad_alloc();
            return ScriptedSource::ReadOlder(record);
        }

      private:
        int reads_ = 0;
    };
    // Memory can run out at two points, in the middle of reading and before there is any source at
    // all. Both have to end in the same notice, and the exception must not leave the window.
    const struct {
        const char* what;
        TFormVantor::SourceFactory factory;
    } cases[] = {
        {"while the log is read",
         []() -> std::unique_ptr<EventSource> { return std::make_unique<ExhaustedSource>(); }},
        {"while its source is made",
         []() -> std::unique_ptr<EventSource> { throw std::bad_alloc(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFormVantor w(c.factory, QStringLiteral("big.evtx"));
        AwaitRead(w);
        // The record handed over before the exception leaves no row behind.
        EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 0);
        ASSERT_TRUE(NoticeShown(w));
        EXPECT_EQ(w.LabNotice->text(),
                  QStringLiteral("内存不足，无法读完“big.evtx”，没有会话可以显示。"));
    }
}

TEST(FormVantorNotice, ShowsOnBothPagesAboveThem) {
    ScriptedLogs logs({DamagedLog(FiveSessionLog())});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    w.show();
    // isVisible() and the laid-out geometry mean something only in a window that is really on
    // screen, so this test shows it first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int page = 0; page < 2; ++page) {
        w.RzPageControl1->setCurrentIndex(page);
        EXPECT_TRUE(w.LabNotice->isVisible()) << page;
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so
        // widgets that touch still pass: a notice at 40 with a height of 30 ends at 69 and the
        // pages start at 70.
        EXPECT_LE(w.PanNotice->geometry().bottom(), w.RzPageControl1->geometry().top()) << page;
    }
    EXPECT_GE(w.PanNotice->geometry().top(), w.RzToolbar1->geometry().bottom());
}

TEST(FormVantorNotice, SaysTheLogCannotBeOpenedAtStartAndShowsAnEmptyWindow) {
    const std::string missing =
        (std::filesystem::temp_directory_path() / "vantor-no-such-wtmp").string();
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Two ways to fail: a path where nothing exists, and a folder, which exists but cannot be read
    // as a log.
    for (const std::string& path : {missing, folder}) {
        // The path is captured by value, so the factory kept by the window does not depend on the
        // loop variable.
        const auto localLog = [path] { return std::make_unique<WtmpSource>(path); };
        // A source of its own for the expected reason, apart from the one the window makes through
        // its factory.
        WtmpSource probe(path);
        const ReadProblems reason = ReasonOf(probe);
        ASSERT_FALSE(reason.empty()) << path;

        const QString name = QString::fromStdString(path);
        TFormVantor w(localLog, name);
        AwaitRead(w);
        // Nothing was read earlier that could be kept, so list, figures and chart are all empty
        // and the notice says there is nothing to show.
        EXPECT_EQ(w.RzLWMsg->model()->rowCount(), 0) << path;
        EXPECT_EQ(Captions(w), kNoFigures) << path;
        EXPECT_TRUE(w.Chart1->Series1->points().empty()) << path;
        ASSERT_TRUE(NoticeShown(w)) << path;
        EXPECT_EQ(w.LabNotice->text(), QStringLiteral("无法打开“") + name +
                                           QStringLiteral("”，没有会话可以显示。") + Reason(reason))
            << path;
    }
}

// Takes one window through three reads: the whole file, the file gone, and a shorter file at the
// same path. The middle one must leave the contents as they were, and the last must replace them
// and clear the notice.
TEST(FormVantorNotice, KeepsTheListOfAFileDeletedBeforeRefreshUntilItReadsAgain) {
    ScratchFile file("deleted.wtmp");
    const std::vector<WtmpEntry> twoDays = TwoDaysOfWtmp();
    WriteWtmp(file.path(), twoDays);
    const QString name = QString::fromStdString(file.path());
    TFormVantor w(SavedLogSource(file.path()), name);
    AwaitRead(w);
    ASSERT_EQ(w.RzLWMsg->model()->rowCount(), 2);
    EXPECT_FALSE(NoticeShown(w));
    const WindowContents before = ContentsOf(w);

    std::filesystem::remove(file.path());
    // Asked only after the file is removed, because the reason wanted is that of the failed open.
    // Before that the file read whole.
    const ReadProblems reason = ReasonOf(file.path());
    w.TBRefresh->click();
    AwaitRead(w);
    // A failed refresh changes nothing but the notice.
    EXPECT_TRUE(ContentsOf(w) == before);
    ASSERT_TRUE(NoticeShown(w));
    EXPECT_EQ(w.LabNotice->text(), QStringLiteral("刷新失败：无法打开“") + name +
                                       QStringLiteral("”，窗口仍显示上次读到的会话。") +
                                       Reason(reason));

    // Just the first day, one session instead of two, so that a list merely kept from before
    // cannot pass for the new one.
    const std::vector<WtmpEntry> oneDay(twoDays.begin(), twoDays.begin() + 3);
    WriteWtmp(file.path(), oneDay);
    w.TBRefresh->click();
    AwaitRead(w);
    EXPECT_FALSE(NoticeShown(w));
    // The text is cleared as well as the panel hidden, so no old reason stays behind in the label.
    EXPECT_TRUE(w.LabNotice->text().isEmpty());
    EXPECT_EQ(ColumnTexts(*w.RzLWMsg->model(), SessionTableModel::Boot),
              (std::vector<QString>{"2024-03-08 08:00:00"}));
    EXPECT_EQ(w.RzStatusPane1->text(), QStringLiteral("记录数:1"));
}

TEST(FormVantorNotice, FollowsEachRefresh) {
    const LogEntries oneSession = {Shutdown("2024-03-07 23:00:00"), Boot("2024-03-07 20:00:00")};
    // The steps run in order on one window, and each depends on what the ones before it left. A
    // log that cannot be opened gives “无法打开” while no read has succeeded in opening one, and
    // “刷新失败” afterwards. The row count does not decide this: the empty list of the seventh step is
    // also kept, so the eighth says “刷新失败” with 0 rows.
    const struct {
        const char* step;
        ScriptedLog log;
        int rows;
        const char* noticeStart;  // nullptr for no notice
    } steps[] = {
        {"cannot open at start", UnopenableLog(), 0, "无法打开"},
        {"cannot open again, still nothing to keep", UnopenableLog(), 0, "无法打开"},
        {"reads whole", FiveSessionLog(), 5, nullptr},
        {"stops at damage", DamagedLog(oneSession), 1, "列表不完整"},
        {"cannot open: the cut list stays", UnopenableLog(), 1, "刷新失败"},
        {"stops at damage before any session", DamagedLog({}), 0, "列表不完整"},
        {"an empty log reads whole and says so", LogEntries{}, 0, "“wtmp”中没有会话可以显示"},
        {"cannot open: the empty list stays", UnopenableLog(), 0, "刷新失败"},
        {"reads whole again", FiveSessionLog(), 5, nullptr},
    };
    std::vector<ScriptedLog> logs;
    // One log for each step, in the same order, so that read number i gets the log of step i.
    for (const auto& s : steps) logs.push_back(s.log);
    ScriptedLogs source(logs);
    TFormVantor w(source.factory(), QStringLiteral("wtmp"));
    AwaitRead(w);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        // The window starts its first read by itself. A click at step 0 would use up the log of
        // the next step.
        if (i > 0) {
            w.TBRefresh->click();
            AwaitRead(w);
        }
        EXPECT_EQ(w.RzLWMsg->model()->rowCount(), s.rows) << s.step;
        EXPECT_EQ(w.RzStatusPane1->text(), QStringLiteral("记录数:") + QString::number(s.rows))
            << s.step;
        EXPECT_EQ(NoticeShown(w), s.noticeStart != nullptr) << s.step;
        // A step without a notice has no text to check.
        if (s.noticeStart == nullptr) continue;
        const QString notice = w.LabNotice->text();
        EXPECT_TRUE(notice.startsWith(QString::fromUtf8(s.noticeStart)))
            << s.step << ": " << notice.toStdString();
        // The scripted source's reasons: a missing file's and a stop, in Chinese; the empty
        // log's word.
        const ReadProblems cannotOpen = {SystemErrorProblem(ProblemCode::CannotOpen, ENOENT)};
        EXPECT_TRUE(notice.endsWith(Reason(cannotOpen)) ||
                    notice.endsWith(Reason({{ProblemCode::ReadingStopped}})) ||
                    notice.endsWith(QStringLiteral("文件中没有任何记录。")))
            << s.step << ": " << notice.toStdString();
    }
}

// A window that names its log says, after each read to the end, which log it read; what stops a
// read is told instead, as in any window.
TEST(FormVantorNotice, NamesTheLogReadWhenAskedTo) {
    const LogEntries oneSession = {Shutdown("2024-03-07 23:00:00"), Boot("2024-03-07 20:00:00")};
    ScriptedLogs source({FiveSessionLog(), DamagedLog(oneSession), FiveSessionLog()});
    // The last argument makes the window name its log. Without it a log that reads whole leaves
    // the notice hidden, as the steps of the test above show.
    TFormVantor w(source.factory(), QStringLiteral("/var/log/wtmp（wtmp）"), true);
    AwaitRead(w);
    const char* const starts[] = {"读取的日志：/var/log/wtmp（wtmp）", "列表不完整",
                                  "读取的日志：/var/log/wtmp（wtmp）"};
    // The damaged log in the middle shows that the name gives way to the problem and comes back
    // with the next whole read.
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        if (i > 0) {
            w.TBRefresh->click();
            AwaitRead(w);
        }
        EXPECT_TRUE(NoticeShown(w)) << i;
        EXPECT_TRUE(w.LabNotice->text().startsWith(QString::fromUtf8(starts[i])))
            << i << ": " << w.LabNotice->text().toStdString();
    }
}

// The program refuses a saved log by what the window's first Refresh found, with that reason.
TEST(ProgramEntry, TheFirstRefreshTellsWhyASavedFileCannotBeShown) {
    ScratchFile notes("notes.txt"), zeros("zeroed.evt"), header("header-only.evtx");
    WriteBytes(notes.path(), std::vector<uint8_t>{'n', 'o', ' ', 'l', 'o', 'g', '\n'});
    // A header of zeros is no log of any kind (an empty file is an empty login log).
    WriteBytes(zeros.path(), std::vector<uint8_t>(1536, 0));
    // The signature alone: picked as an .evtx, and refused when it is opened.
    WriteBytes(header.path(), std::vector<uint8_t>{'E', 'l', 'f', 'F', 'i', 'l', 'e', 0});
    const std::string missing =
        (std::filesystem::temp_directory_path() / "vantor-no-such-log").string();
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Some of these get no reader at all and others are refused when opened. ReasonOf covers both,
    // and the window has to report the same problems either way.
    for (const std::string& path : {notes.path(), zeros.path(), header.path(), missing, folder}) {
        const ReadProblems reason = ReasonOf(path);
        ASSERT_FALSE(reason.empty()) << path;
        TFormVantor w(SavedLogSource(path), QString::fromStdString(path));
        AwaitRead(w);
        // Reading does not show the window, so the caller can look at lastScan() first and decide
        // whether it should appear.
        EXPECT_FALSE(w.isVisible()) << path;
        EXPECT_FALSE(w.lastScan().opened) << path;
        EXPECT_EQ(w.lastScan().problem, reason) << path;
    }
    // The counterpart: a sound log sets opened and leaves no problem, so the checks above cannot
    // pass on a window that refuses everything.
    ScratchFile log("log.wtmp");
    WriteWtmp(log.path(), TwoDaysOfWtmp());
    TFormVantor w(SavedLogSource(log.path()), QString::fromStdString(log.path()));
    AwaitRead(w);
    EXPECT_TRUE(w.lastScan().opened);
    EXPECT_TRUE(w.lastScan().problem.empty());
}

TEST(ProgramEntry, RefusesAFileThatIsNoLogInAChineseBox) {
    // The box is filled but never run, so its texts can be read without waiting for a user.
    QMessageBox box;
    FillCannotOpenBox(box, QStringLiteral("notes.txt"),
                      ReadProblems{{ProblemCode::NotRecognised, {}, {}, "notes.txt"}});
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.text(), QStringLiteral("无法打开日志文件“notes.txt”。"));
    EXPECT_TRUE(box.informativeText().startsWith(QStringLiteral("原因：不是能识别的日志")))
        << box.informativeText().toStdString();
    const QList<QAbstractButton*> buttons = box.buttons();
    // Stops here on any other count, since front() needs a button to be there.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("确定"));
}
