// The HTML page: every text of the log escaped, nothing loaded from outside, the chart inline.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "report/html_text.h"
#include "report_run.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

// A session of two users whose names are markup, then one that never ended, then the running.
std::vector<WtmpEntry> HostileNames() {
    return {BootEntry(kMar7 + 8 * 3600),
            LoginEntry("<script>alert(1)</script>", "pts/0", kMar7 + 9 * 3600),
            LoginEntry("bob&co", "pts/1", kMar7 + 10 * 3600),
            ShutdownEntry(kMar7 + 12 * 3600),
            BootEntry(kMar7 + 86400 + 8 * 3600),
            BootEntry(kMar7 + 3 * 86400 + 8 * 3600)};
}

TEST(HtmlText, EscapesMarkupAndControlsAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"bob&co", "bob&amp;co"},
        {"say \"hi\" it's", "say &quot;hi&quot; it&#39;s"},
        {"&amp;", "&amp;amp;"},
        {"bell\x07", "bell\\x07"},
        {"\xE5\xBC\xA0", "\xE5\xBC\xA0"},  // "张" stays itself
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string html;
        AppendHtmlText(html, c.text);
        EXPECT_EQ(html, c.html) << c.text;
    }
}

TEST(HtmlReport, EscapesTheLogsTextsAndLoadsNothingFromOutside) {
    // A name Windows allows too.
    ScratchFile file("hostile&co's.wtmp");
    WriteWtmp(file.path(), HostileNames());
    const ReportRun run = Report({"-f", "html", "--offset", "0", file.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& page = run.out;
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The names and the file's name as text, never as markup.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("bob&co"), std::string::npos);
    EXPECT_EQ(page.find("hostile&co"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("bob&amp;co"), std::string::npos);
    EXPECT_NE(page.find("hostile&amp;co&#39;s.wtmp"), std::string::npos);
    // Nothing fetched: no link, source or address but the SVG's namespace, no url() but a
    // pattern of the page's own.
    const std::string ns = "xmlns=\"http://www.w3.org/2000/svg\"";
    std::string rest = page;
    for (std::size_t at; (at = rest.find(ns)) != std::string::npos;) rest.erase(at, ns.size());
    for (const char* external : {"http:", "https:", "//", "<link", "src=", "@import", "<img"}) {
        EXPECT_EQ(rest.find(external), std::string::npos) << external;
    }
    EXPECT_TRUE(std::regex_search(page, std::regex("url\\(#unknown\\)")));
    EXPECT_FALSE(std::regex_search(page, std::regex("url\\([^#]")));
    // The boot times, the figures, the off time, and two charts: the awake hours, then the
    // signed-in hours of the accounts.
    for (const char* shown : {"2024-03-07 08:00:00", "2024-03-08 08:00:00", "2024-03-10 08:00:00",
                              "记录数:3", "总计 4 小时 0 分", "<td>20 时</td>", "<svg"}) {
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    }
    const std::size_t second = page.find("<svg", page.find("<svg") + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(second, page.rfind("<svg"));
    EXPECT_NE(page.find("aria-label=\"Hours signed in per day, by account\"", second),
              std::string::npos);
}

TEST(HtmlReport, DrawsABarADayWithTheUnknownCapBelowTheAxisTop) {
    ScratchFile file("bars.wtmp");
    WriteWtmp(file.path(), HostileNames());
    const std::string page = Report({"-f", "html", "--offset", "0", file.path()}).out;
    // Four days from the 7th to the 10th: one bar of 4 hours; the 8th, whose session never
    // ended, up to the 10th, where the running session began, marked unknown.
    const std::regex known("<rect class=\"known\"[^>]* height=\"([0-9.]+)\"");
    const std::regex unknown(
        "<rect class=\"unknown\"[^>]* y=\"([0-9.]+)\"[^>]* height=\"([0-9.]+)\"");
    std::vector<double> knownHeights, capHeights;
    for (std::sregex_iterator m(page.begin(), page.end(), known), end; m != end; ++m) {
        knownHeights.push_back(std::stod((*m)[1]));
    }
    for (std::sregex_iterator m(page.begin(), page.end(), unknown), end; m != end; ++m) {
        capHeights.push_back(std::stod((*m)[2]));
        // The plot's top is at 12: a cap shows that the day ran longer, not a full day.
        EXPECT_GT(std::stod((*m)[1]), 12.0 + 150.0);
    }
    ASSERT_EQ(knownHeights.size(), 1u);
    EXPECT_NEAR(knownHeights[0], 200.0 * 4 / 24, 0.1);
    EXPECT_EQ(capHeights, (std::vector<double>{12.0, 12.0, 12.0}));
    // Each bar's tip in 时/分 as the window's, and the first day's date below the axis.
    EXPECT_NE(page.find("<title>2024-03-07 4 时0 分</title>"), std::string::npos);
    EXPECT_NE(page.find("<title>2024-03-09 时长未知</title>"), std::string::npos);
    EXPECT_NE(page.find("<text class=\"date\" x=\"44\" y=\"230\">2024-03-07</text>"),
              std::string::npos);
}

}  // namespace
