// The HTML page as a real browser reads it: headless Chromium's document of the page holds the
// chart and the names as text, and no element the log's texts could have made. Skipped where
// Chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "report_run.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) return out;
    std::array<char, 4096> block;
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), pipe.get())) > 0;) {
        out.append(block.data(), n);
    }
    return out;
}

TEST(HtmlInBrowser, ChromiumReadsTheChartAndTheNamesAsText) {
    if (Output("command -v chromium").empty()) GTEST_SKIP() << "chromium is not installed";
    ScratchFile log("browser.wtmp");
    WriteWtmp(log.path(), std::vector<WtmpEntry>{
                              BootEntry(kMar7 + 8 * 3600),
                              LoginEntry("<script>alert(1)</script>", "pts/0", kMar7 + 9 * 3600),
                              ShutdownEntry(kMar7 + 12 * 3600),
                              BootEntry(kMar7 + 86400 + 8 * 3600),
                              LoginEntry("bob&co", "pts/1", kMar7 + 86400 + 9 * 3600),
                              ShutdownEntry(kMar7 + 86400 + 10 * 3600),
                          });
    ScratchFile page("browser.html");
    ASSERT_EQ(Report({"-f", "html", "--offset", "0", "-o", page.path(), log.path()}).status, 0);
    ScratchFile profile("browser-profile");
    // A fresh profile, and nothing fetched or updated behind the page's back.
    std::string command = "chromium --headless --disable-gpu";
    if (geteuid() == 0) command += " --no-sandbox";
    command +=
        " --disable-background-networking --disable-component-update --disable-sync"
        " --no-first-run --user-data-dir='" +
        profile.path() + "' --dump-dom 'file://" + page.path() + "' 2>/dev/null";
    const std::string dom = Output(command);
    ASSERT_NE(dom.find("<svg"), std::string::npos) << dom.substr(0, 500);
    EXPECT_NE(dom.find("<rect class=\"known\""), std::string::npos);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(dom.find("bob&amp;co"), std::string::npos);
    EXPECT_NE(dom.find("2024-03-08 08:00:00"), std::string::npos);
    std::error_code ignored;
    std::filesystem::remove_all(profile.path(), ignored);
}

}  // namespace
