// The window's export: the same file vantor-report writes for the log shown.
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gui_fixtures.h"
#include "mainwindow/saved_log_source.h"
#include "report/report_main.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

// The entries below are offsets in seconds from this midnight, so kMar7 + 3600 is 01:00 and kMar7
// + 86400 the next midnight.
constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

std::string Contents(const std::string& path) {
    // Binary mode keeps the byte order mark and the line ends as written, so the comparisons below
    // are byte for byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReportOf(std::vector<std::string> args) {
    // The program's name takes argv[0]. The other pointers borrow from args, which outlives the
    // call.
    std::vector<const char*> argv = {"vantor-report"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    EXPECT_EQ(RunReport(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
    return out.str();
}

TEST(FormVantorExport, WritesWhatTheReportPrintsForTheLogShown) {
    ScratchFile log("export.wtmp"), csv("export.csv"), json("export.json");
    // One session of an hour and a second one still open. The user name starts with an equals
    // sign, which a spreadsheet would take for a formula.
    const std::vector<WtmpEntry> entries = {BootEntry(kMar7),
                                            LoginEntry("=1+2", "tty1", kMar7 + 60),
                                            ShutdownEntry(kMar7 + 3600), BootEntry(kMar7 + 86400)};
    WriteWtmp(log.path(), entries);
    TFormVantor w(SavedLogSource(log.path()), QString::fromStdString(log.path()), false,
                  LogOrigin::Saved);
    AwaitRead(w);
    QString problem;
    // The path is all that tells exportList which format to write. ASSERT stops here, since
    // without the file the comparisons below would mean little.
    ASSERT_TRUE(w.exportList(QString::fromStdString(csv.path()), problem)) << problem.toStdString();
    ASSERT_TRUE(w.exportList(QString::fromStdString(json.path()), problem))
        << problem.toStdString();
    EXPECT_EQ(Contents(csv.path()), ReportOf({"-f", "csv", "--bom", log.path()}));
    EXPECT_EQ(Contents(json.path()), ReportOf({"-f", "json", log.path()}));
    // The apostrophe before =1+2 keeps the cell text in a spreadsheet.
    EXPECT_NE(Contents(csv.path()).find(",'=1+2,"), std::string::npos);

    // In Chinese throughout, as every box of the window.
    EXPECT_FALSE(w.exportList(QStringLiteral("/no-such-folder/x.csv"), problem));
    EXPECT_EQ(problem,
              QDir::toNativeSeparators(QStringLiteral(
                  "无法导出到“/no-such-folder/x.csv”。原因：无法写入：没有那个文件或目录")))
        << problem.toStdString();
}

}  // namespace
