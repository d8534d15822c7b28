// The window's export: the same file vantor-report writes for the log shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gui_fixtures.h"
#include "held_logs.h"
#include "mainwindow/saved_log_source.h"
#include "report/report_main.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

// Read in binary so that the comparisons are byte for byte, the CSV's byte order mark included. A
// file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the report in this process and takes its standard output as the text expected of an export.
// The pointers in argv point into args, which is held by value and so outlives the call. An exit
// code other than 0 fails the test with what was written to err.
std::string ReportOf(std::vector<std::string> args) {
    std::vector<const char*> argv = {"vantor-report"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    EXPECT_EQ(RunReport(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
    return out.str();
}

/// Exports the log w shows into path and waits for the end: what exported said.
QString ExportAndAwait(TFormVantor& w, const QString& path) {
    // The spy is set up before the export starts, so an end told at once is counted too.
    QSignalSpy exported(&w, &TFormVantor::exported);
    w.exportList(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.exporting(); }, 60'000))
        << "the export never ended";
    EXPECT_EQ(exported.count(), 1);
    // An empty string means success, so a missing signal gives a text that no caller expects,
    // instead of reading the front of an empty list.
    return exported.isEmpty() ? QStringLiteral("no end told") : exported.front()[0].toString();
}

TEST(FormVantorExport, WritesWhatTheReportPrintsForTheLogShown) {
    // The upper-case ending is deliberate: export.HTML must still be written as HTML.
    ScratchFile log("export.wtmp"), csv("export.csv"), json("export.json"), html("export.HTML");
    // The user name begins with an equals sign for the CSV check below, and the last boot has no
    // shutdown, so the log ends with an open session.
    const std::vector<WtmpEntry> entries = {BootEntry(kMar7),
                                            LoginEntry("=1+2", "tty1", kMar7 + 60),
                                            ShutdownEntry(kMar7 + 3600), BootEntry(kMar7 + 86400)};
    WriteWtmp(log.path(), entries);
    TFormVantor w(SavedLogSource(log.path()), QString::fromStdString(log.path()), false,
                  LogOrigin::Saved);
    AwaitRead(w);
    EXPECT_EQ(ExportAndAwait(w, QString::fromStdString(csv.path())), QString());
    EXPECT_EQ(ExportAndAwait(w, QString::fromStdString(json.path())), QString());
    EXPECT_EQ(w.LabNotice->text(),
              QStringLiteral("已导出到“%1”。")
                  .arg(QDir::toNativeSeparators(QString::fromStdString(json.path()))));
    EXPECT_FALSE(w.PanNotice->isHidden());
    EXPECT_EQ(ExportAndAwait(w, QString::fromStdString(html.path())), QString());
    EXPECT_EQ(Contents(html.path()), ReportOf({"-f", "html", log.path()}));
    EXPECT_EQ(Contents(csv.path()), ReportOf({"-f", "csv", "--bom", log.path()}));
    EXPECT_EQ(Contents(json.path()), ReportOf({"-f", "json", log.path()}));
    // Equality with the report would hold even if both left the name bare, so the apostrophe that
    // makes a spreadsheet take =1+2 as text is looked for by itself.
    EXPECT_NE(Contents(csv.path()).find(",'=1+2,"), std::string::npos);

    // In Chinese throughout, as every box of the window.
    NextBoxes boxes;
    const QString problem = ExportAndAwait(w, QStringLiteral("/no-such-folder/x.csv"));
    EXPECT_EQ(problem,
              QDir::toNativeSeparators(QStringLiteral(
                  "无法导出到“/no-such-folder/x.csv”。原因：无法写入：没有那个文件或目录。")))
        << problem.toStdString();
    EXPECT_EQ(boxes.seen, 1);
    EXPECT_EQ(boxes.text, problem);
}

TEST(FormVantorExport, ReadsOffTheWindowsThreadAndAnotherExportStopsIt) {
    // The Refresh at start reads at once; the exports wait at the gate until released.
    HeldLogs logs({FiveSessionLog()}, 1);
    TFormVantor w(logs.factory());
    AwaitRead(w);
    ScratchFile first("first.csv"), second("second.csv");
    QSignalSpy exported(&w, &TFormVantor::exported);
    w.exportList(QString::fromStdString(first.path()));
    // Once a read is held at the gate, the first export is surely under way and cannot finish
    // before the second one starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs.held() == 1; }));
    EXPECT_TRUE(w.exporting());
    // The window takes input meanwhile.
    w.RzPageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.RzPageControl1->currentIndex(), 1);
    ASSERT_TRUE(std::filesystem::exists(first.path()));

    // The first export stops, and its file, which holds no whole log, goes.
    w.exportList(QString::fromStdString(second.path()));
    // No events are processed between the second exportList and these checks, so the call itself
    // must stop the first export and remove its file before it returns.
    EXPECT_EQ(logs.cancelled(), 1);
    EXPECT_FALSE(std::filesystem::exists(first.path()));
    logs.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.exporting(); }, 60'000));
    // The stopped export tells no end: the one signal counted is the second export's, and its
    // empty text means success.
    ASSERT_EQ(exported.count(), 1);
    EXPECT_EQ(exported.front()[0].toString(), QString());
    EXPECT_NE(Contents(second.path()).find("2024-03-10 08:00:00"), std::string::npos)
        << Contents(second.path());
}

}  // namespace
