/*
 * Plays scripted reports of bytes done and total through a ProgressLine and compares what reached
 * its stream, control characters and all, once the line is gone.
 */
#include "report/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<uint64_t, uint64_t>>;

std::string Shown(const Calls& calls, std::chrono::milliseconds showAfter) {
    std::ostringstream terminal;
    {
        // Ends its life before the stream is read, so what its destructor writes is part of the
        // result.
        ProgressLine line(terminal, "vantor-report", showAfter);
        const ReadProgress hook = line.Hook();
        for (const auto& [done, total] : calls) hook(done, total);
    }
    return terminal.str();
}

TEST(ProgressLine, RewritesItsLineAsTheFigureChangesAndErasesItAtTheEnd) {
    const std::string erase = "\r\x1b[K";
    // A figure replaces the last by erasing it first. Percentages are cut, not rounded: 256 of
    // 1000 is 25.6 and shows as 25%.
    const std::string prefix = erase + "vantor-report: reading the log, ";
    const struct {
        const char* what;
        Calls calls;
        std::string shown;
    } cases[] = {
        {"a percentage, each once, gone once all is read",
         {{256, 1000}, {300, 1000}, {512, 1000}, {1000, 1000}},
         prefix + "25%" + prefix + "30%" + prefix + "51%" + erase},
        {"a log that ends early is erased when the line goes", {{1, 3}}, prefix + "33%" + erase},
        {"an unknown total counts what was read",
         {{256, 0}, {512, 0}},
         prefix + "256 read" + prefix + "512 read" + erase},
        {"nothing before anything is reported", {}, ""},
    };
    for (const auto& c : cases) {
        // With no delay, the first report already shows.
        EXPECT_EQ(Shown(c.calls, std::chrono::milliseconds(0)), c.shown) << c.what;
    }
    // A read that ends before the delay shows nothing at all.
    EXPECT_EQ(Shown({{1, 4}, {2, 4}, {4, 4}}, std::chrono::hours(1)), "");
}

}  // namespace
