// The real saved .evtx logs beside the project (see their PROVENANCE.md): Windows 7, Server
// 2008 R2, Server 2022, and a Windows 10 desktop with Fast Startup whose copy is cut short.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/evtx_file_source.h"
#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/test_paths.h"

namespace {

using namespace event_codes;

std::string RealLog(const std::string& name) {
    const std::string dir = RealLogsDir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

struct Counts {
    int boots = 0, shutdowns = 0, logons = 0, logoffs = 0, kernelBoots = 0, transitions = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "6005:" << c.boots << " 6006:" << c.shutdowns << " 7001:" << c.logons
               << " 7002:" << c.logoffs << " 27:" << c.kernelBoots << " 42:" << c.transitions;
}

struct ReadLog {
    Counts counts;
    std::map<std::string, int> bootTypes;
    uint64_t newest = 0, oldest = 0;
    bool newestFirst = true;
    ReadStatus last = ReadStatus::Failed;
    std::string problem;
};

ReadLog ReadWhole(const std::string& path) {
    EvtxFileSource source(path);
    ReadLog log;
    if (!source.Open()) {
        log.problem = source.Problem();
        return log;
    }
    LogRecord record;
    uint64_t previous = UINT64_MAX;
    while ((log.last = source.ReadOlder(record)) == ReadStatus::Record) {
        const uint64_t id = source.LastRecordId().value_or(0);
        if (log.newest == 0) log.newest = id;
        log.oldest = id;
        log.newestFirst = log.newestFirst && id < previous;
        previous = id;
        const auto code = static_cast<uint16_t>(record.EventID & 0xFFFF);
        Counts& c = log.counts;
        if (IsEvent(record.Provider, code, kEventLogBoot)) ++c.boots;
        if (IsEvent(record.Provider, code, kEventLogShutdown)) ++c.shutdowns;
        if (IsEvent(record.Provider, code, kWinlogonLogon)) ++c.logons;
        if (IsEvent(record.Provider, code, kWinlogonLogoff)) ++c.logoffs;
        if (IsEvent(record.Provider, code, kKernelPowerTransition)) ++c.transitions;
        if (IsEvent(record.Provider, code, kKernelBoot)) {
            ++c.kernelBoots;
            ++log.bootTypes[source.ValueOfLastRecord(kBootType).value_or("none")];
        }
    }
    log.problem = source.Problem();
    return log;
}

// The counts are those of PROVENANCE.md, taken by an independent reading of the records; the
// record numbers are the records' own, where libevtx's header accessor counts from 1 on the
// Server 2022 log.
TEST(EvtxRealLogs, GivesTheRecordsThatMatterNewestFirstByTheirOwnRecordNumbers) {
    const struct {
        const char* file;
        Counts counts;
        std::map<std::string, int> bootTypes;
        uint64_t newest, oldest;
        const char* problem;  ///< part of the reason the file is incomplete; empty when complete
    } cases[] = {
        {"anotherc0ne-ws2022-System.evtx", {33, 32, 43, 40, 33, 0}, {{"0", 33}}, 70636, 62863, ""},
        {"plaso-ws2008r2-System.evtx", {8, 6, 5, 5, 0, 0}, {}, 5005, 4, ""},
        {"plaso-win7x64-System.evtx", {5, 3, 10, 7, 0, 0}, {}, 13532, 12141, ""},
        {"menna-zeus-win7-System.evtx", {2, 1, 1, 0, 0, 0}, {}, 571, 3, ""},
        {"nanw01-win10-System.evtx",
         {1, 1, 33, 32, 33, 33},
         {{"0", 1}, {"1", 31}, {"2", 1}},
         47133,
         44612,
         "the file is cut short: its header counts 320 chunks, it holds 22 whole ones; records "
         "47170 "
         "to 47256 lost with chunk 22 at offset 0x161000, cut short, and those of the 297 chunks "
         "the header counts after it"},
    };
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ReadLog log = ReadWhole(RealLog(c.file));
        EXPECT_EQ(log.counts, c.counts);
        EXPECT_EQ(log.bootTypes, c.bootTypes);
        EXPECT_TRUE(log.newestFirst);
        EXPECT_EQ(log.newest, c.newest);
        EXPECT_EQ(log.oldest, c.oldest);
        EXPECT_EQ(log.last, *c.problem == '\0' ? ReadStatus::End : ReadStatus::Failed);
        EXPECT_EQ(log.problem, c.problem);
    }
}

struct Session {
    std::size_t index;
    const char *boot, *shutdown, *user;
};

std::string Text(TDateTime t) { return IsTimeSet(t) ? FormatDateTimeText(t, ':') : ""; }

TEST(EvtxRealLogs, SessionsAreTheStartsAndEndsTheRecordsShowWithTheirUsers) {
    const struct {
        const char* file;
        std::size_t sessions;
        std::vector<Session> some;
    } cases[] = {
        // Fast Startup: most sessions run from a Kernel-Boot 27 to a Kernel-Power 42.
        {"nanw01-win10-System.evtx",
         34,
         {{0, "2021-01-13 02:04:50", "", "123"},
          {1, "2021-01-12 01:03:07", "2021-01-12 16:11:35", "123"},
          // A restart: 6006 and 6005, the 27 of the cold boot adding nothing.
          {9, "2021-01-04 10:58:34", "2021-01-04 16:28:17", "123"},
          {10, "2021-01-04 00:19:49", "2021-01-04 10:57:47", "123"},
          // The resume from hibernation, whose user comes from its logoff.
          {31, "2020-12-06 08:40:41", "2020-12-06 09:51:21", "123"},
          {32, "2020-12-06 03:53:19", "2020-12-06 08:33:41", "123"},
          {33, "", "2020-12-06 03:04:49", "123"}}},
        // The names a 1074 gives for a SID; other users by their SID.
        {"anotherc0ne-ws2022-System.evtx",
         34,
         {{0, "2023-06-05 22:52:30", "", "S-1-5-21-365511434-2829841906-687775607-1112"},
          {16, "2023-05-29 14:10:15", "2023-05-29 14:46:25", "aslcat"},
          {18, "2023-05-29 09:05:49", "2023-05-29 13:05:45", "Administrator"},
          {20, "2023-05-29 04:01:36", "2023-05-29 05:08:27", "aslclient"},
          {23, "2023-05-29 02:38:01", "", ""},
          {33, "", "2023-05-11 05:58:11", ""}}},
        {"plaso-ws2008r2-System.evtx",
         8,
         {{0, "2015-08-25 13:41:19", "2015-09-18 07:58:45", "Administrator"},
          {7, "2015-06-23 06:00:48", "2015-06-23 06:03:57", ""}}},
        {"plaso-win7x64-System.evtx",
         6,
         {{1, "2012-04-06 14:07:44", "", "S-1-5-21-2036804247-3058324640-2116585241-1105"},
          {3, "2012-03-15 22:24:07", "2012-03-15 22:33:18", "rsydow"},
          {5, "", "2012-03-15 07:07:56", ""}}},
        // The times the records give, where libevtx's header accessor gives 2010 for the boot.
        {"menna-zeus-win7-System.evtx",
         2,
         {{0, "2024-12-18 09:13:36", "", "S-1-5-21-1798409883-3693947551-2283680810-1000"},
          {1, "2024-12-18 09:11:25", "2024-12-18 09:12:42", ""}}},
    };
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto source = OpenLogFile(RealLog(c.file), error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_STREQ(source->Kind(), "evtx");
        TSessionList history;
        ScanEventLog(*source, LocalTimeRule::Fixed(0), history);
        ASSERT_EQ(history.count(), c.sessions);
        for (const Session& s : c.some) {
            SCOPED_TRACE(s.index);
            EXPECT_EQ(Text(history[s.index].BootTime), s.boot);
            EXPECT_EQ(Text(history[s.index].ShutdownTime), s.shutdown);
            EXPECT_EQ(history[s.index].UserName, s.user);
        }
    }
}

}  // namespace
