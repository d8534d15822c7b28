/*
 * Builds a made-up session history straight away, with no log or scan, by walking one clock back
 * from session to session.
 */
#include "synthetic_history.h"

#include <array>
#include <random>

#include "history/time/date_time.h"

TSessionList MakeSyntheticHistory(std::size_t sessionCount, uint32_t seed) {
    static const std::array<const char*, 4> kUsers = {"alice", "bob", "carol", ""};
    std::mt19937 random(seed);
    auto between = [&random](uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(random);
    };

    TSessionList history;
    history.reserve(sessionCount);
    uint32_t t = 1893456000;  // 2030-01-01 00:00 UTC, walked back in time
    for (std::size_t i = 0; i < sessionCount; ++i) {
        TVantorData& session = history.append();
        const uint32_t shutdown = t;
        // shutdown keeps the session's end before t moves back to its boot.
        t -= between(3600, 86400);
        session.BootTime = EventTime(t, 480);
        // The newest session, i == 0, gets no shutdown; of the others, nine in ten do.
        if (i > 0 && between(0, 9) != 0) session.ShutdownTime = EventTime(shutdown, 480);
        session.UserName = kUsers[between(0, kUsers.size() - 1)];
        t -= between(60, 2 * 86400);
    }
    return history;
}
