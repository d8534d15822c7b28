// The sessions of every real saved .evtx beside the project against a second reading: libevtx's
// records, walked oldest first by a small pairing of its own written from the rules as docs/logs.md
// tells them, not from the scan's code. Ends, kinds and run times must agree, and no day may hold
// more than 25 hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_file_source.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "refresh/day_points.h"
#include "refresh/session_rows.h"
#include "support/evtx_event_xml.h"
#include "support/posix_libevtx_reading.h"
#include "support/test_paths.h"

namespace {

struct Session {
    std::optional<int64_t> boot, end;  ///< UTC seconds
    SessionEnd kind = SessionEnd::Unknown;
    int64_t runSeconds = 0;                                 ///< with both times
    std::vector<std::pair<int64_t, int64_t>> changes = {};  ///< old and new times, in ticks
};

/// The awake seconds of a session with both times: its clock's stretches, oldest first.
int64_t RunSeconds(const Session& s) {
    if (s.changes.empty()) return *s.end - *s.boot;
    int64_t awake = 0, from = *s.boot * 10'000'000;
    for (std::size_t c = 0; c < s.changes.size(); ++c) {
        const auto [oldTime, newTime] = s.changes[c];
        // A boot stamped within a minute after the first change's new time came after it.
        const bool after = c == 0 && from >= newTime && from - newTime <= 600'000'000;
        if (!after) awake += std::max<int64_t>(0, oldTime - from);
        from = after ? std::max(from, newTime) : newTime;
    }
    awake += std::max<int64_t>(0, *s.end * 10'000'000 - from);
    return (awake + 5'000'000) / 10'000'000;
}

std::ostream& operator<<(std::ostream& out, const Session& s) {
    return out << (s.boot ? std::to_string(*s.boot) : "-") << " to "
               << (s.end ? std::to_string(*s.end) : "-") << " kind " << static_cast<int>(s.kind)
               << " run " << s.runSeconds;
}

// --- the second reading ---

/// The text of the value named name; empty when there is none.
std::string Value(const EvtxEvent& e, const std::string& name) {
    for (const auto& v : e.values) {
        if (v.name == name) return v.text;
    }
    return {};
}

std::optional<long> Number(const EvtxEvent& e, const std::string& name) {
    const std::string text = Value(e, name);
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return std::nullopt;
    return n;
}

/// ISO 8601 UTC text in 100 ns ticks since 1970, marks of text direction left out.
std::optional<int64_t> Ticks(std::string text) {
    for (const char* mark : {"\xE2\x80\x8E", "\xE2\x80\x8F"}) {
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 3);
    }
    int y, mo, d, h, mi, s;
    char fraction[16] = "";
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%15[0-9]Z", &y, &mo, &d, &h, &mi, &s,
                    fraction) < 6) {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    std::string digits = std::string(fraction).substr(0, 7);
    digits.resize(7, '0');
    return int64_t{timegm(&tm)} * 10'000'000 + std::stoll(digits);
}

bool Is(const EvtxEvent& e, const char* provider, uint32_t id) {
    return e.eventId && (*e.eventId & 0xFFFF) == id &&
           strcasecmp(e.provider.c_str(), provider) == 0;
}

SessionEnd KindOf(std::optional<long> target, std::optional<long> effective) {
    if (!effective || *effective < 1 || *effective > 5) return SessionEnd::Unknown;
    const long state = target && *target >= 1 && *target <= 6 ? *target : *effective;
    return state == 6   ? SessionEnd::FastStartup
           : state == 5 ? SessionEnd::Hibernate
                        : SessionEnd::Sleep;
}

/// The sessions, oldest first, of the records oldest first.
std::vector<Session> SecondReading(const std::vector<EvtxEvent>& records) {
    const auto stamp = [](const EvtxEvent& e) { return e.timeCreated.value_or(0); };
    const auto hibernates = [&](const EvtxEvent& e) {
        return Is(e, "Microsoft-Windows-Kernel-Power", 42) && Number(e, "EffectiveState") == 5;
    };
    // A wake record no later than its sleep with a hibernation within a minute, next to it
    // among the records that count, is the firmware's: both are passed over.
    std::vector<bool> skip(records.size(), false);
    std::vector<std::size_t> counted;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const EvtxEvent& e = records[i];
        if (Is(e, "EventLog", 6005) || Is(e, "EventLog", 6006) || Is(e, "EventLog", 6008) ||
            Is(e, "Microsoft-Windows-Kernel-Power", 42) ||
            Is(e, "Microsoft-Windows-Kernel-Power", 41) ||
            Is(e, "Microsoft-Windows-Kernel-Boot", 27) ||
            Is(e, "Microsoft-Windows-Power-Troubleshooter", 1) ||
            Is(e, "Microsoft-Windows-Kernel-General", 1)) {
            counted.push_back(i);
        }
    }
    for (std::size_t k = 0; k < counted.size(); ++k) {
        const EvtxEvent& e = records[counted[k]];
        if (!Is(e, "Microsoft-Windows-Power-Troubleshooter", 1)) continue;
        const auto sleep = Ticks(Value(e, "SleepTime")), wake = Ticks(Value(e, "WakeTime"));
        if (!sleep || !wake || *wake > *sleep) continue;
        for (const std::size_t n : {k + 1, k - 1}) {
            if (n >= counted.size() || skip[counted[n]]) continue;
            const EvtxEvent& near = records[counted[n]];
            if (hibernates(near) && std::abs(stamp(near) - stamp(e)) <= 60) {
                skip[counted[k]] = skip[counted[n]] = true;
                break;
            }
        }
    }

    std::vector<Session> sessions;
    bool open = false;          // the last session started and has not ended
    bool byEntry = false;       // its end came from a 42 not yet followed by a start
    bool awaitingWake = false;  // a 27 started it; its wake record may follow
    bool lastWasBoot = false;   // the last start or end was a 6005
    struct Unclean {
        int64_t stamp;
        std::optional<int64_t> lastAlive;
    };
    std::optional<Unclean> unclean;  // a 6008 or 41 before its boot
    // A 6008 or 41 tells of the session before the 6005 next to it.
    const auto endUnexpectedly = [&](Session& before, std::optional<int64_t> lastAlive) {
        if (before.end) return;
        before.kind = SessionEnd::Unexpected;
        if (before.boot && lastAlive && *lastAlive > *before.boot) before.end = lastAlive;
    };
    const auto start = [&](int64_t at) {
        lastWasBoot = false;
        unclean.reset();
        sessions.push_back({at, std::nullopt});
        open = true;
        byEntry = false;
        awaitingWake = false;
    };
    const auto finish = [&](int64_t at, SessionEnd kind) {
        lastWasBoot = false;
        unclean.reset();
        if (!open) sessions.push_back({std::nullopt, std::nullopt});
        sessions.back().end = at;
        sessions.back().kind = kind;
        open = false;
        awaitingWake = false;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const EvtxEvent& e = records[i];
        const int64_t t = stamp(e);
        if (skip[i]) continue;
        if (Is(e, "EventLog", 6005)) {
            const std::optional<Unclean> told = unclean;
            if (told && told->stamp + 600 >= t && !sessions.empty()) {
                endUnexpectedly(sessions.back(), told->lastAlive);
            }
            start(t);
            lastWasBoot = true;
        } else if (Is(e, "Microsoft-Windows-Kernel-Power", 41) || Is(e, "EventLog", 6008)) {
            std::optional<int64_t> alive;
            if (Is(e, "EventLog", 6008) && e.binary && e.binary->size() >= 32) {
                const uint8_t* b = e.binary->data() + 16;
                std::tm tm{};
                tm.tm_year = (b[0] | b[1] << 8) - 1900;
                tm.tm_mon = (b[2] | b[3] << 8) - 1;
                tm.tm_mday = b[6] | b[7] << 8;
                tm.tm_hour = b[8] | b[9] << 8;
                tm.tm_min = b[10] | b[11] << 8;
                tm.tm_sec = b[12] | b[13] << 8;
                alive = timegm(&tm);
            }
            // The 6005 next to it: the next one, when it comes within ten minutes, else the last.
            std::optional<int64_t> nextBoot;
            for (std::size_t n = i + 1; n < records.size(); ++n) {
                const EvtxEvent& later = records[n];
                if (Is(later, "EventLog", 6005)) nextBoot = stamp(later);
                if (Is(later, "EventLog", 6005) || Is(later, "EventLog", 6006) ||
                    Is(later, "Microsoft-Windows-Kernel-Power", 42) ||
                    Is(later, "Microsoft-Windows-Kernel-Boot", 27) ||
                    Is(later, "Microsoft-Windows-Power-Troubleshooter", 1)) {
                    break;
                }
            }
            const bool ofNextBoot = nextBoot && t + 600 >= *nextBoot;
            if (!ofNextBoot && lastWasBoot && sessions.size() >= 2) {
                endUnexpectedly(sessions[sessions.size() - 2], alive);
            } else if (!unclean || !unclean->lastAlive) {
                unclean = Unclean{t, alive};
            }
        } else if (Is(e, "EventLog", 6006)) {
            finish(t, SessionEnd::Shutdown);
        } else if (Is(e, "Microsoft-Windows-Kernel-Power", 42)) {
            const SessionEnd kind = KindOf(Number(e, "TargetState"), Number(e, "EffectiveState"));
            if (kind == SessionEnd::Unknown) continue;
            // A second 42 with no start between: the first was vetoed.
            if (byEntry) open = true;
            finish(t, kind);
            byEntry = true;
        } else if (Is(e, "Microsoft-Windows-Kernel-Boot", 27)) {
            const auto type = Number(e, "BootType");
            if (type != 1 && type != 2) continue;
            start(t);
            awaitingWake = true;
        } else if (Is(e, "Microsoft-Windows-Power-Troubleshooter", 1)) {
            const auto sleep = Ticks(Value(e, "SleepTime")), wake = Ticks(Value(e, "WakeTime"));
            const SessionEnd kind = KindOf(Number(e, "TargetState"), Number(e, "EffectiveState"));
            const auto seconds = [](int64_t ticks) { return ticks / 10'000'000; };
            if (awaitingWake) {
                // The wake record of the 27's wake: its sleep time ends the session before,
                // unless that one has its end.
                awaitingWake = false;
                if (sessions.size() >= 2 && sleep && !sessions[sessions.size() - 2].end) {
                    sessions[sessions.size() - 2].end = seconds(*sleep);
                    sessions[sessions.size() - 2].kind = kind;
                }
                continue;
            }
            // Without its 42, the sleep time ends the session, one without a boot if need be.
            if (!byEntry && sleep) finish(seconds(*sleep), kind);
            if (wake) start(seconds(*wake));
        } else if (Is(e, "Microsoft-Windows-Kernel-General", 1)) {
            const auto oldTime = Ticks(Value(e, "OldTime")), newTime = Ticks(Value(e, "NewTime"));
            if (open && !awaitingWake && oldTime && newTime) {
                sessions.back().changes.emplace_back(*oldTime, *newTime);
            }
        }
    }
    if (open) sessions.back().kind = SessionEnd::Running;
    for (Session& s : sessions) {
        if (s.boot && s.end) s.runSeconds = RunSeconds(s);
    }
    return sessions;
}

// --- the scan's reading ---

std::vector<Session> ScanReading(TSessionList& history) {
    std::vector<Session> sessions;
    for (const TVantorData& r : history) {
        Session s;
        if (IsTimeSet(r.BootTime)) s.boot = UnixSeconds(r.BootTime, r.BootOffsetSeconds);
        if (IsTimeSet(r.ShutdownTime)) s.end = UnixSeconds(r.ShutdownTime, r.ShutdownOffsetSeconds);
        s.kind = r.End;
        s.runSeconds = r.RunSeconds;
        sessions.insert(sessions.begin(), s);
    }
    return sessions;
}

std::vector<std::string> RealEvtxLogs() {
    std::vector<std::string> logs;
    const std::string dir = RealLogsDir();
    if (dir.empty()) return logs;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (extension == ".evtx") logs.push_back(entry.path().string());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

TEST(PosixEvtxRealSessions, AgreeWithASecondReadingAndNoDayHoldsMoreThan25Hours) {
    const std::vector<std::string> logs = RealEvtxLogs();
    if (logs.empty()) GTEST_SKIP() << "no folder of real logs";
    for (const std::string& path : logs) {
        SCOPED_TRACE(path);
        EvtxFileSource source(path);
        TSessionList history;
        ScanEventLog(source, LocalTimeRule::Fixed(0), history);
        CompleteSessions(history, DefaultVantorTexts(), ':', LogOrigin::Saved);
        const std::vector<Session> ours = ScanReading(history);
        const std::vector<Session> second = SecondReading(LibevtxReading(path));
        ASSERT_EQ(ours.size(), second.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ours[i].boot, second[i].boot) << ours[i] << " / " << second[i];
            EXPECT_EQ(ours[i].end, second[i].end) << ours[i] << " / " << second[i];
            EXPECT_EQ(ours[i].kind, second[i].kind) << ours[i] << " / " << second[i];
            if (ours[i].boot && ours[i].end) {
                EXPECT_NEAR(ours[i].runSeconds, second[i].runSeconds, 2)
                    << ours[i] << " / " << second[i];
            }
        }
        for (const DayPoint& day : DayPoints(history, LocalTimeRule::Fixed(0))) {
            EXPECT_LE(day.seconds, 25 * 3600) << PeriodLabel(day.day, ChartPeriod::Day);
        }
    }
}

}  // namespace
