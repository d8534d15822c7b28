#pragma once

// The scenarios that the two login-log readers, wtmp and wtmpdb, must read alike: written by the
// writer of each, picked by their content and scanned. Each reader's test file instantiates
// them with a writer of its log:
//
//   struct Writer {
//       static constexpr const char* kKind;  // the source's Kind()
//       static void Write(const std::string& path, const std::vector<LoginLogEntry>& oldestFirst);
//   };
//
// Cases of one reader alone stay in its own file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "support/history_expectations.h"
#include "support/login_log_entry.h"
#include "support/login_records.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/signed_in_totals.h"

template <typename Writer>
class LoginLogScenarios : public ::testing::Test {
  protected:
    /// The log of these entries, opened as a given file is: by its content, under a name that
    /// tells nothing.
    std::unique_ptr<EventSource> Open(const std::vector<LoginLogEntry>& oldestFirst) {
        Writer::Write(file_.path(), oldestFirst);
        ReadProblem problem;
        std::unique_ptr<EventSource> source = OpenLogFile(file_.path(), problem);
        EXPECT_NE(source, nullptr) << EnglishText(problem);
        if (source) {
            EXPECT_STREQ(source->Kind(), Writer::kKind);
        }
        return source;
    }

  private:
    ScratchFile file_{"login.log"};
};

TYPED_TEST_SUITE_P(LoginLogScenarios);

TYPED_TEST_P(LoginLogScenarios, GivesSessionsByThePairingRules) {
    // A clean session, one that crashed (no shutdown), one running.
    const auto source = this->Open({
        BootAt(At(1, 8, 0)),
        LoginAt(At(1, 8, 1), "alice", "tty1"),
        LoginAt(At(1, 9, 0), "bob", "pts/0"),
        ShutdownAt(At(1, 18, 0)),
        BootAt(At(2, 8, 0)),
        LoginAt(At(2, 8, 3), "", "tty1"),  // no name: "N/A", dropped by the filter
        LoginAt(At(2, 8, 5), "carol", "tty1"),
        BootAt(At(3, 8, 0)),
    });
    ASSERT_NE(source, nullptr);
    ExpectHistory(
        ScanWhole(*source),
        {{T(3, 8, 0), 0, ""}, {T(2, 8, 0), 0, "carol"}, {T(1, 8, 0), T(1, 18, 0), "alice"}});
}

TYPED_TEST_P(LoginLogScenarios, KeepsEveryUserOfABootWithTerminalAndHost) {
    const auto source = this->Open({
        BootAt(At(1, 8, 0)),
        LoginAt(At(1, 8, 1), "alice", "tty1"),
        LoginAt(At(1, 9, 0), "bob", "pts/0", "192.0.2.7"),
        LoginAt(At(1, 10, 0), "alice", "tty1"),  // a repeat: kept once, where first seen
        LoginAt(At(1, 11, 0), "alice", "pts/1", "10.0.0.5"),  // elsewhere: kept
        LoginAt(At(1, 12, 0), "", "tty2"),                    // no name: dropped
        ShutdownAt(At(1, 18, 0)),
    });
    ASSERT_NE(source, nullptr);
    const TSessionList history = ScanWhole(*source);
    ASSERT_EQ(history.count(), 1u);
    EXPECT_EQ(history[0].UserName, "alice");
    EXPECT_EQ(history[0].End, SessionEnd::Shutdown);
    std::vector<std::string> users;
    for (const SessionUser& u : history[0].Users) {
        users.push_back(u.name + "|" + u.terminal + "|" + u.host);
    }
    EXPECT_EQ(users, (std::vector<std::string>{"alice|tty1|", "bob|pts/0|192.0.2.7",
                                               "alice|pts/1|10.0.0.5"}));
}

TYPED_TEST_P(LoginLogScenarios, GivesEachLogoutOnItsTerminalAndCountsItForNothing) {
    const auto source = this->Open({
        BootAt(At(1, 8, 0)),
        LoginAt(At(1, 8, 1), "alice", "tty1"),
        LogoutAt(At(1, 9, 0), "tty1"),
        LoginAt(At(1, 10, 0), "bob", "pts/0", "192.0.2.7"),
        LogoutAt(At(1, 11, 0), "pts/0"),
        ShutdownAt(At(1, 18, 0)),
    });
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Open());
    std::vector<std::string> logouts;
    LogEvent event;
    while (source->ReadOlder(event) == ReadStatus::Record) {
        if (event_codes::IsEvent(event.provider, event.Code(), event_codes::kLoginLogLogout)) {
            logouts.push_back(event.place.terminal + "@" + std::to_string(event.time));
        }
    }
    EXPECT_EQ(logouts, (std::vector<std::string>{"pts/0@" + std::to_string(At(1, 11, 0)),
                                                 "tty1@" + std::to_string(At(1, 9, 0))}));
    // Both users belong to the boot still, as they do without the logouts.
    const TSessionList history = ScanWhole(*source);
    ExpectHistory(history, {{T(1, 8, 0), T(1, 18, 0), "alice"}});
    ASSERT_EQ(history.count(), 1u);
    EXPECT_EQ(history[0].Users.size(), 2u);
}

TYPED_TEST_P(LoginLogScenarios, CountsEachUsersTimeFromLoginToLogoutOnceAcrossTerminals) {
    const auto source = this->Open({
        BootAt(At(1, 8, 0)),
        LoginAt(At(1, 8, 5), "alice", "tty1"),
        LoginAt(At(1, 8, 30), "alice", "pts/1"),  // inside her first: adds nothing
        LoginAt(At(1, 9, 0), "bob", "pts/0", "192.0.2.7"),
        LogoutAt(At(1, 9, 30), "pts/0"),
        LogoutAt(At(1, 9, 45), "pts/1"),
        LogoutAt(At(1, 10, 5), "tty1"),
        LoginAt(At(1, 11, 0), "dave", "tty3"),  // never logged out: to the next login on tty3
        LoginAt(At(1, 12, 0), "erin", "tty3"),
        LogoutAt(At(1, 13, 0), "tty3"),
        LoginAt(At(1, 14, 0), "gina", "tty4"),  // to the next login on tty4, never logged out
        LoginAt(At(1, 15, 0), "hank", "tty4"),
        LoginAt(At(1, 16, 0), "carol", "tty2"),  // never logged out: to the shutdown
        ShutdownAt(At(1, 18, 0)),
    });
    ASSERT_NE(source, nullptr);
    TSessionList history = ScanWhole(*source);
    const SignedInTotals totals = TotalsOf(history);
    const std::vector<std::string> expected = {"alice 7200", "bob 1800",  "carol 7200", "dave 3600",
                                               "erin 3600",  "gina 3600", "hank 10800"};
    EXPECT_EQ(totals.accounts, expected);
    EXPECT_EQ(totals.oneDay, expected);
}

REGISTER_TYPED_TEST_SUITE_P(LoginLogScenarios, GivesSessionsByThePairingRules,
                            KeepsEveryUserOfABootWithTerminalAndHost,
                            GivesEachLogoutOnItsTerminalAndCountsItForNothing,
                            CountsEachUsersTimeFromLoginToLogoutOnceAcrossTerminals);
