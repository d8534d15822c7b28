// Checks the wtmp reader against util-linux: utmpdump writes the file from a text dump, and the
// boot and shutdown times that `last` lists must be the ones the scan finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "history/logs/login/wtmp_source.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

bool ToolPresent(const std::string& tool) {
    return std::system((tool + " --version >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line of utmpdump's text form: type, pid, id, user, line, host, address, time. Its reader
// wants the pid as five digits, the id as four characters and no field empty.
std::string DumpLine(int type, int pid, std::string id, const std::string& user,
                     const std::string& line, const std::string& host, const std::string& time) {
    auto field = [](const std::string& s) { return "[" + (s.empty() ? " " : s) + "] "; };
    std::string digits = std::to_string(pid);
    digits.insert(0, 5 - std::min<std::size_t>(5, digits.size()), '0');
    id.resize(4, ' ');
    return field(std::to_string(type)) + field(digits) + field(id) + field(user) + field(line) +
           field(host) + field("0.0.0.0") + "[" + time + ",000000+00:00]\n";
}

std::string Boot(const std::string& t) { return DumpLine(2, 0, "~~", "reboot", "~", "6.1.0", t); }
std::string Down(const std::string& t) {
    return DumpLine(1, 0, "~~", "shutdown", "~~", "6.1.0", t);
}
std::string Level(const std::string& t) {
    return DumpLine(1, 53, "~~", "runlevel", "~~", "6.1.0", t);
}
std::string Login(const std::string& user, const std::string& t) {
    return DumpLine(7, 812, "ts/0", user, "pts/0", "192.0.2.7", t);
}
std::string Logout(const std::string& t) { return DumpLine(8, 812, "ts/0", "", "pts/0", "", t); }

struct Times {
    std::vector<std::string> boots, shutdowns;  ///< "yyyy-MM-dd hh:mm:ss", sorted
};

// The first time on each "reboot" and "shutdown" line of `last -x --time-format iso`.
Times TimesListedByLast(const std::string& listing) {
    static const std::regex kIsoTime(R"((\d{4}-\d\d-\d\d)T(\d\d:\d\d:\d\d))");
    Times times;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, kIsoTime)) continue;
        const std::string t = m[1].str() + " " + m[2].str();
        if (line.rfind("reboot ", 0) == 0) times.boots.push_back(t);
        if (line.rfind("shutdown ", 0) == 0) times.shutdowns.push_back(t);
    }
    std::sort(times.boots.begin(), times.boots.end());
    std::sort(times.shutdowns.begin(), times.shutdowns.end());
    return times;
}

Times TimesFoundByTheScan(const std::string& path) {
    WtmpSource source(path);
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.complete) << EnglishText(outcome.problem);
    Times times;
    for (const auto& s : history) {
        if (IsTimeSet(s.BootTime)) times.boots.push_back(FormatDateTimeText(s.BootTime, ':'));
        if (IsTimeSet(s.ShutdownTime)) {
            times.shutdowns.push_back(FormatDateTimeText(s.ShutdownTime, ':'));
        }
    }
    std::sort(times.boots.begin(), times.boots.end());
    std::sort(times.shutdowns.begin(), times.shutdowns.end());
    return times;
}

TEST(WtmpCrossCheck, BootAndShutdownTimesMatchLast) {
    if (!ToolPresent("utmpdump") || !ToolPresent("last")) GTEST_SKIP() << "no utmpdump or last";

    // Oldest first: clean sessions, a crash (boot with no shutdown), run-level changes, logins,
    // two boots in one second, and times late in 2037 near the top of a signed 32-bit second.
    const std::string dump = Boot("2024-03-08T08:00:00") + Level("2024-03-08T08:00:07") +
                             Login("alice", "2024-03-08T08:01:00") + Logout("2024-03-08T12:30:00") +
                             Down("2024-03-08T18:00:00") + Boot("2024-03-09T07:59:59") +
                             Login("bob", "2024-03-09T09:00:00") + Boot("2024-03-09T23:00:00") +
                             Boot("2024-03-09T23:00:00") + Level("2024-03-09T23:00:05") +
                             Down("2024-03-10T00:00:01") + Boot("2037-12-31T22:00:00") +
                             Login("carol", "2037-12-31T22:10:00") + Down("2037-12-31T23:59:59") +
                             Boot("2038-01-19T03:00:00");

    ScratchFile text("cross.txt"), wtmp("cross.wtmp"), listing("cross.last");
    { std::ofstream(text.path()) << dump; }
    ASSERT_EQ(std::system(("TZ=UTC utmpdump -r < " + Quoted(text.path()) + " > " +
                           Quoted(wtmp.path()) + " 2>/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("TZ=UTC LC_ALL=C last -x -f " + Quoted(wtmp.path()) +
                           " --time-format iso > " + Quoted(listing.path()))
                              .c_str()),
              0);

    const Times last = TimesListedByLast(ReadText(listing.path()));
    ASSERT_EQ(last.boots.size(), 6u) << ReadText(listing.path());
    ASSERT_EQ(last.shutdowns.size(), 3u) << ReadText(listing.path());
    const Times ours = TimesFoundByTheScan(wtmp.path());
    EXPECT_EQ(ours.boots, last.boots);
    EXPECT_EQ(ours.shutdowns, last.shutdowns);
}

}  // namespace
