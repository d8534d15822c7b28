// A pipe or a device given as the log is told apart before it is opened, so that a pipe with
// no writer never blocks the report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "report_run.h"
#include "support/scratch_file.h"

TEST(ReportSpecialFiles, SaysAPipeOrADeviceIsNotARegularFile) {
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
