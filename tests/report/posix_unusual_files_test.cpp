// Files Linux allows that no plain log is: a pipe or a device, told apart before it is opened,
// so that a pipe with no writer never blocks the report; a name that is no UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "report_run.h"
#include "support/scratch_dir.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

TEST(ReportUnusualFiles, SaysAPipeOrADeviceIsNotARegularFile) {
    ScratchFile fifo("log-fifo");
    std::filesystem::remove(fifo.path());
    ASSERT_EQ(mkfifo(fifo.path().c_str(), 0600), 0);
    for (const std::string& path :
         {fifo.path(), std::string("/dev/zero"), std::string("/dev/null")}) {
        const ReportRun run = Report({path});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_NE(run.err.find(path + ": is not a regular file"), std::string::npos) << run.err;
    }
}

TEST(ReportUnusualFiles, GivesANameThatIsNoUtf8InJsonWithAReplacementCharacter) {
    ScratchDir dir("odd-name");
    const std::string path = (dir.path() / "log\xFF.wtmp").string();
    WriteWtmp(path, std::vector<WtmpEntry>{BootEntry(1709856000), ShutdownEntry(1709859600)});
    const ReportRun run = Report({"--format", "json", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["source"]["path"], (dir.path() / "log\uFFFD.wtmp").string());
}
