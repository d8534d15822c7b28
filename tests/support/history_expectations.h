#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/session_history.h"

/// One session as the scan should leave it.
struct ExpectedSession {
    TDateTime boot, shutdown;
    std::string user;
};

/// Checks a history just rebuilt by the scan: the times and names of every record, newest
/// first, and RunSeconds and Status still untouched. Header-only, so that only the test suites
/// that use it need GoogleTest.
inline void ExpectHistory(const TSessionList& history,
                          const std::vector<ExpectedSession>& expected) {
    ASSERT_EQ(history.count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history[i].BootTime, expected[i].boot) << "record " << i;
        EXPECT_EQ(history[i].ShutdownTime, expected[i].shutdown) << "record " << i;
        EXPECT_EQ(history[i].UserName, expected[i].user) << "record " << i;
        EXPECT_EQ(history[i].RunSeconds, 0) << "record " << i;
        EXPECT_TRUE(history[i].Status.empty()) << "record " << i;
    }
}
