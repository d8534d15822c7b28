// The real saved .evtx logs beside the project (see their PROVENANCE.md): Windows 7, Server
// 2008 R2, Server 2022, and a Windows 10 desktop with Fast Startup whose copy is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "refresh/awake_stretches.h"
#include "refresh/session_rows.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"
#include "support/problem_text_checks.h"
#include "support/test_paths.h"

namespace {

using namespace event_codes;

std::string RealLog(const std::string& name) {
    const std::string dir = RealLogsDir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

struct Counts {
    int boots = 0, shutdowns = 0, logons = 0, logoffs = 0, kernelBoots = 0, transitions = 0;
    int wakes = 0, reasons = 0, unexpected = 0, unclean = 0, clockChanges = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "6005:" << c.boots << " 6006:" << c.shutdowns << " 7001:" << c.logons
               << " 7002:" << c.logoffs << " 27:" << c.kernelBoots << " 42:" << c.transitions
               << " wake 1:" << c.wakes << " 1074:" << c.reasons << " 6008:" << c.unexpected
               << " 41:" << c.unclean << " clock 1:" << c.clockChanges;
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
        log.problem = EnglishText(source.Problems());
        return log;
    }
    LogEvent record;
    uint64_t previous = UINT64_MAX;
    while ((log.last = source.ReadOlder(record)) == ReadStatus::Record) {
        const uint64_t id = record.recordNumber.value_or(0);
        if (log.newest == 0) log.newest = id;
        log.oldest = id;
        log.newestFirst = log.newestFirst && id < previous;
        previous = id;
        const auto code = static_cast<uint16_t>(record.eventId & 0xFFFF);
        Counts& c = log.counts;
        if (IsEvent(record.provider, code, kEventLogBoot)) ++c.boots;
        if (IsEvent(record.provider, code, kEventLogShutdown)) ++c.shutdowns;
        if (IsEvent(record.provider, code, kWinlogonLogon)) ++c.logons;
        if (IsEvent(record.provider, code, kWinlogonLogoff)) ++c.logoffs;
        if (IsEvent(record.provider, code, kKernelPowerTransition)) ++c.transitions;
        if (IsEvent(record.provider, code, kPowerWake)) ++c.wakes;
        if (IsEvent(record.provider, code, kUser32Shutdown)) ++c.reasons;
        if (IsEvent(record.provider, code, kEventLogUnexpected)) ++c.unexpected;
        if (IsEvent(record.provider, code, kKernelPowerUnclean)) ++c.unclean;
        if (IsEvent(record.provider, code, kKernelClockChange)) ++c.clockChanges;
        if (IsEvent(record.provider, code, kKernelBoot)) {
            ++c.kernelBoots;
            ++log.bootTypes[record.values.bootType.value_or("none")];
        }
    }
    log.problem = EnglishText(source.Problems());
    return log;
}

// The counts are those of PROVENANCE.md, taken by an independent reading of the records (the
// changes of the clock, which it does not count, by libevtx's listing of each file); the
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
        {"anotherc0ne-ws2022-System.evtx",
         {33, 32, 43, 40, 33, 0, 0, 32, 1, 1, 40},
         {{"0", 33}},
         70636,
         62863,
         ""},
        {"plaso-ws2008r2-System.evtx", {8, 6, 5, 5, 0, 0, 0, 9, 1, 2, 6}, {}, 5005, 4, ""},
        {"plaso-win7x64-System.evtx", {5, 3, 10, 7, 0, 0, 0, 3, 2, 2, 23}, {}, 13618, 12135, ""},
        {"menna-zeus-win7-System.evtx", {2, 1, 1, 0, 0, 0, 0, 1, 0, 0, 5}, {}, 649, 3, ""},
        {"nanw01-win10-System.evtx",
         {1, 1, 33, 32, 33, 33, 33, 1, 0, 0, 77},
         {{"0", 1}, {"1", 31}, {"2", 1}},
         47156,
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

// A log belongs to the computer its newest record names, as libevtx reads it; older records may
// name another (a machine renamed, or joined to a domain, keeps its log).
TEST(EvtxRealLogs, TheNewestRecordNamesTheComputer) {
    const struct {
        const char* file;
        const char* computer;
    } cases[] = {
        {"anotherc0ne-ws2022-System.evtx", "ASLWinClient.aperture.sci"},
        {"plaso-ws2008r2-System.evtx", "DC1.internal.greendale.edu"},
        {"plaso-win7x64-System.evtx", "WKS-WIN764BITB.shieldbase.local"},
        {"menna-zeus-win7-System.evtx", "proactive-PC"},
        {"nanw01-win10-System.evtx", "DESKTOP-29U0NPI"},
    };
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EvtxFileSource source(RealLog(c.file));
        ASSERT_TRUE(source.Open());
        LogEvent newest;
        ASSERT_EQ(source.ReadOlder(newest), ReadStatus::Record);
        EXPECT_EQ(newest.computer, c.computer);
    }
}

struct Session {
    std::size_t index;
    const char *boot, *shutdown, *user;
    SessionEnd end;
};

std::string Text(TDateTime t) { return IsTimeSet(t) ? FormatDateTimeText(t, ':') : ""; }

TSessionList ScanRealLog(const char* file) {
    ReadProblem error;
    const auto source = OpenLogFile(RealLog(file), error);
    TSessionList history;
    EXPECT_NE(source, nullptr) << error;
    if (source == nullptr) return history;
    EXPECT_STREQ(source->Kind(), "evtx");
    ScanEventLog(*source, LocalTimeRule::Fixed(0), history);
    return history;
}

constexpr SessionEnd kUnknown = SessionEnd::Unknown, kShutdown = SessionEnd::Shutdown,
                     kFastStartup = SessionEnd::FastStartup, kHibernate = SessionEnd::Hibernate,
                     kSleep = SessionEnd::Sleep, kUnexpected = SessionEnd::Unexpected;

TEST(EvtxRealLogs, SessionsAreTheStartsAndEndsTheRecordsShowWithTheirUsers) {
    const struct {
        const char* file;
        std::size_t sessions;
        std::vector<Session> some;
    } cases[] = {
        // Fast Startup: most sessions run from a Kernel-Boot 27 to a Kernel-Power 42.
        {"nanw01-win10-System.evtx",
         36,
         {{0, "2021-01-13 02:04:50", "", "123", kUnknown},
          {1, "2021-01-12 01:03:07", "2021-01-12 16:11:35", "123", kFastStartup},
          // A restart: 6006 and 6005, the 27 of the cold boot adding nothing.
          {9, "2021-01-04 10:58:34", "2021-01-04 16:28:17", "123", kFastStartup},
          {10, "2021-01-04 00:19:49", "2021-01-04 10:57:47", "123", kShutdown},
          // Sleep ends a session, and the wake (a Power-Troubleshooter 1 alone) starts one.
          {16, "2020-12-29 06:55:05", "2020-12-29 16:28:07", "123", kFastStartup},
          {17, "2020-12-29 01:41:37", "2020-12-29 04:11:19", "123", kSleep},
          // The resume from hibernation, whose user comes from its logoff.
          {32, "2020-12-06 08:40:41", "2020-12-06 09:51:21", "123", kFastStartup},
          {33, "2020-12-06 03:53:19", "2020-12-06 08:33:41", "123", kHibernate},
          // The log begins after the 27 of this boot: its Power-Troubleshooter 1 tells both the
          // boot and the end of the session before, as nothing else does.
          {34, "2020-12-06 00:51:20", "2020-12-06 03:04:49", "123", kFastStartup},
          {35, "", "2020-12-05 16:25:06", "", kFastStartup}}},
        // The names a 1074 gives for a SID; other users by their SID.
        {"anotherc0ne-ws2022-System.evtx",
         34,
         {{0, "2023-06-05 22:52:30", "", "S-1-5-21-365511434-2829841906-687775607-1112", kUnknown},
          {16, "2023-05-29 14:10:15", "2023-05-29 14:46:25", "aslcat", kShutdown},
          {18, "2023-05-29 09:05:49", "2023-05-29 13:05:45", "Administrator", kShutdown},
          {20, "2023-05-29 04:01:36", "2023-05-29 05:08:27", "aslclient", kShutdown},
          // A 6008: the last moment the system was known to run.
          {23, "2023-05-29 02:38:01", "2023-05-29 02:41:02", "", kUnexpected},
          {33, "", "2023-05-11 05:58:11", "", kShutdown}}},
        {"plaso-ws2008r2-System.evtx",
         8,
         {{0, "2015-08-25 13:41:19", "2015-09-18 07:58:45", "Administrator", kShutdown},
          {1, "2015-08-25 13:19:44", "2015-08-25 13:34:44", "", kUnexpected},
          // A Kernel-Power 41 alone says so, with no time.
          {6, "2015-06-23 06:04:53", "", "", kUnexpected},
          {7, "2015-06-23 06:00:48", "2015-06-23 06:03:57", "", kShutdown}}},
        {"plaso-win7x64-System.evtx",
         6,
         {{1, "2012-04-06 14:07:44", "2012-04-06 19:09:23",
           "S-1-5-21-2036804247-3058324640-2116585241-1105", kUnexpected},
          {2, "2012-03-15 22:35:10", "2012-04-06 13:59:13",
           "S-1-5-21-2036804247-3058324640-2116585241-1105", kUnexpected},
          {3, "2012-03-15 22:24:07", "2012-03-15 22:33:18", "rsydow", kShutdown},
          {5, "", "2012-03-15 07:07:56", "", kShutdown}}},
        // The times the records give, where libevtx's header accessor gives 2010 for the boot.
        {"menna-zeus-win7-System.evtx",
         2,
         {{0, "2024-12-18 09:13:36", "", "S-1-5-21-1798409883-3693947551-2283680810-1000",
           kUnknown},
          {1, "2024-12-18 09:11:25", "2024-12-18 09:12:42", "", kShutdown}}},
    };
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TSessionList history = ScanRealLog(c.file);
        ASSERT_EQ(history.count(), c.sessions);
        for (const Session& s : c.some) {
            SCOPED_TRACE(s.index);
            const TVantorData& session = history[s.index];
            EXPECT_EQ(Text(session.BootTime), s.boot);
            EXPECT_EQ(Text(session.ShutdownTime), s.shutdown);
            EXPECT_EQ(session.UserName, s.user);
            EXPECT_EQ(session.End, s.end);
            // Only a 6008 gives a last-alive time.
            EXPECT_EQ(session.ShutdownIsLastAlive, s.end == kUnexpected && *s.shutdown != '\0');
        }
    }
}

// The counts of PROVENANCE.md: nanw01's 31 Fast Startups (and the one its oldest record tells
// of), one hibernation and one sleep; a 6008 or 41 for each unexpected end; a 1074 for each
// end one asked for.
TEST(EvtxRealLogs, EachSessionSaysHowItEndedAndWhy) {
    const struct {
        const char* file;
        std::map<SessionEnd, int> ends;
        int withDetail;
    } cases[] = {
        {"nanw01-win10-System.evtx",
         {{kFastStartup, 32}, {kHibernate, 1}, {kSleep, 1}, {kShutdown, 1}, {kUnknown, 1}},
         1},
        {"anotherc0ne-ws2022-System.evtx", {{kShutdown, 32}, {kUnexpected, 1}, {kUnknown, 1}}, 32},
        // Three shutdowns were asked for twice: the later 1074 gives the detail.
        {"plaso-ws2008r2-System.evtx", {{kShutdown, 6}, {kUnexpected, 2}}, 6},
        {"plaso-win7x64-System.evtx", {{kShutdown, 3}, {kUnexpected, 2}, {kUnknown, 1}}, 3},
        {"menna-zeus-win7-System.evtx", {{kShutdown, 1}, {kUnknown, 1}}, 1},
    };
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::map<SessionEnd, int> ends;
        int withDetail = 0;
        for (const TVantorData& session : ScanRealLog(c.file)) {
            ++ends[session.End];
            withDetail += session.Detail.has_value();
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(withDetail, c.withDetail);
    }
}

TEST(EvtxRealLogs, A1074GivesItsSessionWhoEndedItAndWhyAndEveryUserIsKept) {
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    const TSessionList server = ScanRealLog("anotherc0ne-ws2022-System.evtx");
    ASSERT_EQ(server.count(), 34u);
    ASSERT_TRUE(server[17].Detail);
    EXPECT_EQ(server[17].Detail->process,
              "C:\\Windows\\system32\\SystemSettingsAdminFlows.exe (ASLWINCLIENT)");
    EXPECT_EQ(server[17].Detail->user, "aslcat");
    EXPECT_EQ(server[17].Detail->type, "restart");
    EXPECT_EQ(server[17].Detail->reason, "Other (Planned)");
    // A logon by a second user, oldest first.
    ASSERT_EQ(server[16].Users.size(), 2u);
    EXPECT_EQ(server[16].Users[0].name, "aslcat");
    EXPECT_EQ(server[16].Users[1].name, "S-1-5-21-365511434-2829841906-687775607-1125");

    // The Fast Startup of a desktop, asked for in its own language.
    const TSessionList desktop = ScanRealLog("nanw01-win10-System.evtx");
    ASSERT_EQ(desktop.count(), 36u);
    ASSERT_TRUE(desktop[9].Detail);
    EXPECT_EQ(desktop[9].Detail->process,
              "C:\\Windows\\System32\\RuntimeBroker.exe (DESKTOP-29U0NPI)");
    EXPECT_EQ(desktop[9].Detail->user, "123");
    EXPECT_EQ(desktop[9].Detail->type, "关闭电源");
    EXPECT_EQ(desktop[9].Detail->reason, "其他(计划外)");
}

/// A stretch [from, to) of UTC seconds.
using Span = std::pair<int64_t, int64_t>;

/// The spans joined where they overlap or touch, oldest first.
std::vector<Span> Joined(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end());
    std::vector<Span> out;
    for (const Span& s : spans) {
        if (s.first >= s.second) continue;
        if (!out.empty() && s.first <= out.back().second) {
            out.back().second = std::max(out.back().second, s.second);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

/// The parts of spans that lie within the parts of within, both joined.
std::vector<Span> Within(const std::vector<Span>& spans, const std::vector<Span>& within) {
    std::vector<Span> out;
    for (const Span& s : spans) {
        for (const Span& w : within) {
            const Span part{std::max(s.first, w.first), std::min(s.second, w.second)};
            if (part.first < part.second) out.push_back(part);
        }
    }
    return Joined(out);
}

// The signed-in time as `last` pairs it, from the records alone: oldest first, each 7001 of a
// person's account opens its UserSid and TSId, the next 7002 of both closes it, and a cold boot
// (6005) closes every one still open; the spans are then cut to each session's awake stretches.
// Each session's union of the accounts' stretches must be that, and no account's time more than
// the session's awake time.
TEST(EvtxRealLogs, EachAccountIsSignedInFromItsSignInToItsSignOutWhileAwake) {
    const struct {
        const char* file;
        bool signedInWhileAwake;  ///< some session with both times has a sign-in
    } cases[] = {{"nanw01-win10-System.evtx", true},
                 {"anotherc0ne-ws2022-System.evtx", true},
                 {"plaso-ws2008r2-System.evtx", true},
                 {"plaso-win7x64-System.evtx", true},
                 {"menna-zeus-win7-System.evtx", false}};
    if (RealLogsDir().empty()) GTEST_SKIP() << "no folder of real logs";
    for (const auto& [file, signedInWhileAwake] : cases) {
        SCOPED_TRACE(file);
        EvtxFileSource source(RealLog(file));
        ASSERT_TRUE(source.Open());
        std::vector<LogEvent> records;
        LogEvent record;
        while (source.ReadOlder(record) == ReadStatus::Record) {
            const uint16_t code = record.Code();
            if (IsEvent(record.provider, code, kWinlogonLogon) ||
                IsEvent(record.provider, code, kWinlogonLogoff) ||
                IsEvent(record.provider, code, kEventLogBoot)) {
                records.push_back(record);
            }
        }
        std::map<std::string, int64_t> open;
        std::vector<Span> signedIn;
        for (auto r = records.rbegin(); r != records.rend(); ++r) {
            if (r->Code() == kBootEvent) {
                for (const auto& [key, from] : open) signedIn.emplace_back(from, r->time);
                open.clear();
                continue;
            }
            const std::string sid = r->values.logonUserSid.value_or("");
            if (sid.rfind("S-1-5-21-", 0) != 0) continue;  // a person's account
            const std::string key = sid + '/' + r->values.logonSessionId.value_or("");
            if (r->Code() == kWinlogonLogon.code) {
                open.emplace(key, r->time);
            } else if (const auto in = open.find(key); in != open.end()) {
                signedIn.emplace_back(in->second, r->time);
                open.erase(in);
            }
        }
        for (const auto& [key, from] : open) signedIn.emplace_back(from, INT64_MAX);
        signedIn = Joined(signedIn);

        TSessionList history = ScanRealLog(file);
        CompleteSessions(history, DefaultVantorTexts(), ':', LogOrigin::Saved);
        int64_t compared = 0;
        for (std::size_t i = 0; i < history.count(); ++i) {
            SCOPED_TRACE(i);
            const TVantorData& session = history[i];
            std::vector<Span> scanned;
            bool unknown = false;
            const bool spanned = IsTimeSet(session.BootTime) && IsTimeSet(session.ShutdownTime);
            for (const AccountSignIns& account : session.SignIns) {
                if (spanned) EXPECT_LE(SignedInSeconds(session, account.name), session.RunSeconds);
                unknown = unknown || account.unknown;
                for (const SignedInStretch& s : account.stretches) {
                    scanned.emplace_back(s.from, s.to);
                }
            }
            // Of a session with a part of unknown length, what the pairing cannot tell.
            if (unknown || !spanned) continue;
            std::vector<Span> awake;
            for (const AwakeStretch& part : SessionStretches(session)) {
                awake.emplace_back(part.from, part.from + part.seconds);
            }
            EXPECT_EQ(Joined(scanned), Within(signedIn, Joined(awake)));
            for (const Span& s : Joined(scanned)) compared += s.second - s.first;
        }
        EXPECT_EQ(compared > 0, signedInWhileAwake);
    }
}

}  // namespace
