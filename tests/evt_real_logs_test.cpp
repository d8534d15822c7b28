#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "history/logs/evt/evt_file_source.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

struct Entry {
    uint32_t number, eventId, time;
    std::string user;
};

std::string XpLog() {
    const std::string dir = RealLogsDir();
    return dir.empty() ? std::string() : dir + "/plaso-winxp-SysEvent.Evt";
}

// The whole log at path, newest first; the final status in last.
std::vector<Entry> ReadEvtLog(const std::string& path, ReadStatus& last, std::string& problem) {
    EvtFileSource source(path);
    std::vector<Entry> entries;
    last = ReadStatus::Failed;
    if (!source.Open()) {
        problem = EnglishText(source.Problems());
        return entries;
    }
    LogEvent record;
    while ((last = source.ReadOlder(record)) == ReadStatus::Record) {
        entries.push_back({static_cast<uint32_t>(record.recordNumber.value_or(0)), record.eventId,
                           record.time, record.user});
    }
    problem = EnglishText(source.Problems());
    return entries;
}

std::string Text(TDateTime t) { return IsTimeSet(t) ? FormatDateTimeText(t, ':') : ""; }

TDateTime Utc(int year, int month, int day, int hour, int minute, int second) {
    return EncodeDateTime({year, month, day, hour, minute, second});
}

// The newest record names the computer the log belongs to; the older ones are not fetched for
// it.
TEST(EvtRealLogs, TheNewestRecordNamesTheComputer) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    EvtFileSource source(XpLog());
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.computer, "WKS-WINXP32BIT");
}

// The saved System log of a Windows XP workstation. Its header was left dirty with stale
// offsets, its buffer has wrapped with a record split across the end of the file, and its free
// space holds stale copies of older records: all of it has to be read, and nothing more.
TEST(EvtRealLogs, ReadsTheXpSystemLogWholeAndExactly) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    ReadStatus last;
    std::string problem;
    const auto entries = ReadEvtLog(XpLog(), last, problem);
    EXPECT_EQ(last, ReadStatus::End) << problem;
    ASSERT_EQ(entries.size(), 6063u) << problem;

    std::map<uint32_t, int> byCode;
    std::map<std::string, int> serviceUsers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, 7454 - i);
        const uint32_t code = entries[i].eventId & 0xFFFF;
        ++byCode[code];
        if (code == 7035) ++serviceUsers[entries[i].user];
    }
    EXPECT_EQ(byCode[6005], 24);
    EXPECT_EQ(byCode[6006], 18);
    EXPECT_EQ(byCode[7035], 1320);
    EXPECT_EQ(serviceUsers, (std::map<std::string, int>{
                                {"SYSTEM", 1284},
                                {"S-1-5-21-2036804247-3058324640-2116585241-1107", 24},
                                {"LOCAL SERVICE", 6},
                                {"S-1-5-21-2036804247-3058324640-2116585241-1114", 6},
                            }));
    EXPECT_EQ(EventTime(entries.front().time, 0), Utc(2012, 4, 7, 4, 58, 1));
    EXPECT_EQ(EventTime(entries.back().time, 0), Utc(2011, 7, 27, 6, 41, 47));
}

TEST(EvtRealLogs, TheLastBootComesOnlyFromPastTheStaleHeader) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    ReadStatus last;
    std::string problem;
    const auto entries = ReadEvtLog(XpLog(), last, problem);
    ASSERT_FALSE(entries.empty()) << problem;
    // The stale header gives 7430 as the next record number: records 7430 to 7454 are newer
    // than it knows.
    std::size_t firstBoot = 0;
    while (firstBoot < entries.size() && (entries[firstBoot].eventId & 0xFFFF) != 6005) {
        ++firstBoot;
    }
    EXPECT_LT(firstBoot, 25u);

    EvtFileSource source(XpLog());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0].BootTime, EventTime(entries[firstBoot].time, 0));
    std::size_t boots = 0, shutdowns = 0;
    for (const auto& session : history) {
        boots += IsTimeSet(session.BootTime);
        shutdowns += IsTimeSet(session.ShutdownTime);
    }
    EXPECT_EQ(boots, 24u);
    EXPECT_EQ(shutdowns, 18u);
}

// The XP log holds 14 1074s and no 6008: twelve of them ask for a 6006 the log holds, and give
// its session why it ended, in the UTF-16 of the file; the other two ask for an end that the
// log does not hold (before its first record, and a shutdown that wrote no 6006).
TEST(EvtRealLogs, EachXpShutdownTheLogTellsTheReasonForSaysIt) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    EvtFileSource source(XpLog());
    TSessionList history;
    ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    ASSERT_EQ(history.count(), 24u);
    std::map<std::string, int> reasons;
    int shutdowns = 0, unknown = 0;
    for (const TVantorData& session : history) {
        shutdowns += session.End == SessionEnd::Shutdown;
        unknown += session.End == SessionEnd::Unknown;
        EXPECT_FALSE(session.ShutdownIsLastAlive);
        EXPECT_EQ(session.End == SessionEnd::Shutdown, IsTimeSet(session.ShutdownTime));
        if (!session.Detail) continue;
        const ShutdownDetail& d = *session.Detail;
        ++reasons[d.process + "|" + d.user + "|" + d.type + "|" + d.reason + "|" + d.comment];
    }
    EXPECT_EQ(shutdowns, 18);
    EXPECT_EQ(unknown, 6);
    EXPECT_EQ(reasons,
              (std::map<std::string, int>{
                  {"winlogon.exe|SYSTEM|reboot|No title for this reason could be found|", 12}}));
    EXPECT_EQ(Text(history[23].ShutdownTime), "2011-08-23 17:41:45");
    EXPECT_TRUE(history[23].Detail);
}

// The first 1,900,000 bytes of the log, as a copy that stopped early leaves it: the newest
// records are there, the end of the buffer, where it wraps to the oldest ones, is not.
TEST(EvtRealLogs, ReadsACopyCutShortAsFarAsItGoes) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    ReadStatus last;
    std::string problem;
    const auto whole = ReadEvtLog(XpLog(), last, problem);
    ASSERT_EQ(last, ReadStatus::End) << problem;

    constexpr std::size_t kKept = 1900000;
    std::vector<uint8_t> bytes(kKept);
    std::ifstream in(XpLog(), std::ios::binary);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(bytes.data()), kKept));
    ScratchFile cut("xp-cut-short.evt");
    WriteBytes(cut.path(), bytes);
    const auto entries = ReadEvtLog(cut.path(), last, problem);
    EXPECT_EQ(last, ReadStatus::Failed);
    // Record 1572 starts at 0x1EFF10, past the cut, and runs on across the wrap: the newer ones
    // are all before the cut.
    EXPECT_EQ(problem,
              "stopped at offset 0x1EFF10: the record there reaches past the end of the file, cut "
              "short at 0x1CFDE0 of the 0x1F0000 bytes its header declares");
    ASSERT_EQ(entries.size(), 5882u);
    EXPECT_EQ(entries.back().number, 1573u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i].number, whole[i].number);
        ASSERT_EQ(entries[i].eventId, whole[i].eventId) << entries[i].number;
        ASSERT_EQ(entries[i].time, whole[i].time) << entries[i].number;
        ASSERT_EQ(entries[i].user, whole[i].user) << entries[i].number;
    }
}

// evtexport's "Jul 27, 2011 06:41:47 UTC".
std::string EvtexportTime(uint32_t time) {
    const std::time_t t = time;
    char text[64];
    std::strftime(text, sizeof text, "%b %d, %Y %H:%M:%S UTC", std::gmtime(&t));
    return text;
}

// One line of the comparison with evtexport.
struct Listed {
    uint32_t number = 0, eventId = 0;
    std::string time;
    bool operator==(const Listed&) const = default;
};

// libevt's evtexport reads the same file on its own; its list of (number, event identifier,
// time), oldest first, must be ours reversed.
TEST(EvtRealLogs, AgreesWithEvtexport) {
    if (XpLog().empty()) GTEST_SKIP() << "no folder of real logs";
    ScratchFile out("evtexport.txt");
    ScratchFile err("evtexport.err");
    const std::string command =
        "evtexport \"" + XpLog() + "\" > \"" + out.path() + "\" 2> \"" + err.path() + "\"";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "evtexport is not available";

    std::vector<Listed> theirs;
    std::ifstream text(out.path());
    for (std::string line; std::getline(text, line);) {
        const auto colon = line.find(':');
        const auto valueAt = line.find_first_not_of(' ', colon + 1);
        if (colon == std::string::npos || valueAt == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_first_of("\t:"));
        const std::string value = line.substr(valueAt);
        if (key == "Event number") {
            theirs.push_back({static_cast<uint32_t>(std::stoul(value)), 0, ""});
        } else if (key == "Creation time" && !theirs.empty()) {
            theirs.back().time = value;
        } else if (key == "Event identifier" && !theirs.empty()) {
            theirs.back().eventId = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
        }
    }
    ASSERT_FALSE(theirs.empty()) << "nothing understood in the output of evtexport";

    ReadStatus last;
    std::string problem;
    const auto entries = ReadEvtLog(XpLog(), last, problem);
    EXPECT_EQ(last, ReadStatus::End) << problem;
    std::vector<Listed> ours;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        ours.push_back({e->number, e->eventId, EvtexportTime(e->time)});
    }
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i], theirs[i]) << "record " << theirs[i].number << " at " << theirs[i].time;
    }
}

}  // namespace
