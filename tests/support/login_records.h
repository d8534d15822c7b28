#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "history/logs/event_source.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/problem_text_checks.h"

// What the login-record readers (wtmp, wtmpdb) give, record by record, and the days and times
// their tests write them at.

inline constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

inline uint32_t At(int day, int hour, int minute) {
    return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600 + minute * 60);
}
inline TDateTime T(int day, int hour, int minute) { return EventTime(At(day, hour, minute), 0); }

struct Read {
    uint32_t eventId;
    uint32_t time;
    std::string user;
    bool operator==(const Read&) const = default;
};

inline void PrintTo(const Read& r, std::ostream* os) {
    *os << "{" << r.eventId << ", " << r.time << ", \"" << r.user << "\"}";
}

struct ReadResult {
    std::vector<Read> records;             ///< newest first, as read
    ReadStatus last = ReadStatus::Failed;  ///< End or Failed
};

/// Every record of an opened source, with the user of each.
inline ReadResult ReadAll(EventSource& source) {
    ReadResult result;
    LogEvent record;
    while ((result.last = source.ReadOlder(record)) == ReadStatus::Record) {
        result.records.push_back({record.eventId, record.time, record.user});
    }
    return result;
}

/// The sessions a scan of source makes in UTC; the scan must read it to its end.
inline TSessionList ScanWhole(EventSource& source) {
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete);
    EXPECT_EQ(EnglishText(outcome.problem), "");
    return history;
}
