/*
 * Serves a log from memory through the same Open and ReadOlder calls as a file reader, and builds
 * such logs from a seed. ReadOlder moves one index through newestFirst, and Open sets it back to
 * the newest record.
 */
#include "memory_source.h"

#include <algorithm>
#include <random>

bool MemorySource::Open() {
    next_ = 0;
    return true;
}

ReadStatus MemorySource::ReadOlder(LogEvent& event) {
    // The index stays at the end, so further calls give End again, as an empty log does at once,
    // and event is left untouched.
    if (next_ == log_.newestFirst.size()) return ReadStatus::End;
    const MemoryLog::Entry& entry = log_.newestFirst[next_++];
    event.eventId = entry.eventId;
    event.time = entry.time;
    event.user = log_.users[entry.user];
    return ReadStatus::Record;
}

MemoryLog MakeSyntheticLog(std::size_t sessionCount, uint32_t seed) {
    MemoryLog log;
    log.users = {"alice", "bob", "SYSTEM", "LOCAL SERVICE", "N/A"};
    std::mt19937 random(seed);
    auto between = [&random](uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(random);
    };

    // Written oldest first, as a machine writes it, then turned round.
    auto& entries = log.newestFirst;
    uint32_t t = 1577836800;  // 2020-01-01 00:00 UTC
    const auto add = [&](uint32_t id, uint8_t user = 0) {
        t += between(1, 600);
        entries.push_back({id, t, user});
    };
    for (std::size_t i = 0; i < sessionCount; ++i) {
        add(6005);
        const uint32_t others = between(50, 90);
        for (uint32_t k = 0; k < others; ++k) {
            // One in 30 of the 50 to 90 events, so about 70 / 30 = 2.3 a session.
            if (between(0, 29) == 0) {
                add(7035, static_cast<uint8_t>(between(0, log.users.size() - 1)));
            } else {
                // Stays below 6005, so no filler event can pass for a boot, shutdown or
                // service-control record.
                add(between(1, 5000));
            }
        }
        if (between(0, 9) != 0) add(6006);
        t += between(60, 86400);
    }
    std::reverse(entries.begin(), entries.end());
    return log;
}
