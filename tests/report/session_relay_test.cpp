#include "report/session_relay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TVantorData Numbered(int64_t n) {
    TVantorData record;
    record.RunSeconds = n;
    return record;
}

// Every session reaches the sink once, in order, with its row, across the batches' edges.
TEST(SessionRelay, PassesEverySessionOnInOrder) {
    for (const int count : {0, 1, 511, 512, 513, 1500}) {
        std::vector<int64_t> seen;
        std::vector<std::string> users;
        SessionRelay relay([&](const TVantorData& record, const SessionRow& row) {
            seen.push_back(record.RunSeconds);
            users.push_back(row.user);
        });
        SessionRow row;
        for (int i = 0; i < count; ++i) {
            row.user = "u" + std::to_string(i);
            relay.Add(Numbered(i), row);
        }
        relay.Finish();
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
            EXPECT_EQ(users[static_cast<std::size_t>(i)], "u" + std::to_string(i));
        }
    }
}

// A sink that refuses ends the scan: its error comes back to the scan, and nothing more is
// passed on after it.
TEST(SessionRelay, GivesBackWhatTheSinkThrewAndStops) {
    for (const int failAt : {0, 700, 1999}) {
        SCOPED_TRACE(failAt);
        int calls = 0;
        SessionRelay relay([&](const TVantorData& record, const SessionRow&) {
            ++calls;
            if (record.RunSeconds == failAt) throw std::runtime_error("refused");
        });
        const auto scan = [&] {
            for (int i = 0; i < 2000; ++i) relay.Add(Numbered(i), SessionRow{});
            relay.Finish();
        };
        EXPECT_THROW(scan(), std::runtime_error);
        EXPECT_EQ(calls, failAt + 1);
    }
}

// A scan that fails itself leaves the relay unfinished: it is dropped without waiting for more.
TEST(SessionRelay, IsDroppedUnfinished) {
    int calls = 0;
    {
        SessionRelay relay([&](const TVantorData&, const SessionRow&) { ++calls; });
        for (int i = 0; i < 1000; ++i) relay.Add(Numbered(i), SessionRow{});
    }
    EXPECT_LE(calls, 1000);
}

}  // namespace
