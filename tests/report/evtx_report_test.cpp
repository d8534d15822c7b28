// vantor-report on the real saved .evtx logs: each is read, and the one whose copy is cut short
// is reported incomplete with its reason, the sessions read still printed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report_run.h"
#include "support/test_paths.h"

namespace {

TEST(ReportRealLogs, ReadsEachSavedEvtxAndSaysWhichIsIncomplete) {
    // An empty folder name means the logs are not there, and the test is skipped instead of
    // failing.
    const std::string dir = RealLogsDir();
    if (dir.empty()) GTEST_SKIP() << "no real saved logs beside the project";
    const struct {
        const char* file;
        int status;
        std::size_t sessions;
        // The message without its start: the check below puts "vantor-report: " and the folder in
        // front. In the cut log chunks 0 to 21 are whole and chunk 22 is partial, which leaves 320
        // - 23 = 297 that the header counts after it. Its offset is the 0x1000 bytes of file
        // header plus 22 chunks of 0x10000 bytes, 0x161000.
        const char* err;
    } cases[] = {
        {"anotherc0ne-ws2022-System.evtx", 0, 34, ""},
        {"plaso-ws2008r2-System.evtx", 0, 8, ""},
        {"plaso-win7x64-System.evtx", 0, 6, ""},
        {"menna-zeus-win7-System.evtx", 0, 2, ""},
        {"nanw01-win10-System.evtx", 3, 36,
         "nanw01-win10-System.evtx: reading stopped: the file is cut short: its header counts "
         "320 chunks, it holds 22 whole ones; records 47170 to 47256 lost with chunk 22 at offset "
         "0x161000, cut short, and those of the 297 chunks the header counts after it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReportRun run =
            Report({"--format", FormatName(ReportKind::Json), "--offset", "0", dir + "/" + c.file});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, *c.err ? "vantor-report: " + dir + "/" + c.err : "");
        // The output is parsed for status 3 as well: an incomplete log must still give a whole
        // JSON document, with "complete" false.
        const auto j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["source"]["kind"], "evtx");
        EXPECT_EQ(j["complete"], c.status == 0);
        EXPECT_EQ(j["sessions"].size(), c.sessions);
        // The summary's records are the sessions listed, not the events in the log.
        EXPECT_EQ(j["summary"]["records"], c.sessions);
    }
}

}  // namespace
