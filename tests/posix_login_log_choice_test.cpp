#include "history/logs/posix_login_log_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

uint32_t At(int day, int hour) { return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600); }
TDateTime T(int day, int hour) { return EventTime(At(day, hour), 0); }

/// A folder standing for a computer's root, removed when this goes.
class FakeRoot {
  public:
    FakeRoot() : scratch_("root"), root_(scratch_.path()) {
        fs::create_directories(root_ / "var/log");
        fs::create_directories(root_ / "var/lib/wtmpdb");
    }
    ~FakeRoot() { fs::remove_all(root_); }
    std::string Path(const char* relative) const { return (root_ / relative).string(); }
    std::string root() const { return root_.string(); }

  private:
    ScratchFile scratch_;
    fs::path root_;
};

TEST(LoginLogChoice, TakesTheBestLogPresent) {
    const struct {
        const char* name;
        bool wtmpdb, wtmp, rotated;
        LoginLogChoice::Kind kind;
        std::vector<const char*> files;
    } cases[] = {
        {"wtmpdb before wtmp",
         true,
         true,
         true,
         LoginLogChoice::Kind::Wtmpdb,
         {"var/lib/wtmpdb/wtmp.db"}},
        {"wtmp then its rotated month",
         false,
         true,
         true,
         LoginLogChoice::Kind::Wtmp,
         {"var/log/wtmp", "var/log/wtmp.1"}},
        {"wtmp alone", false, true, false, LoginLogChoice::Kind::Wtmp, {"var/log/wtmp"}},
        {"nothing: wtmp, to be named when it cannot open",
         false,
         false,
         false,
         LoginLogChoice::Kind::Wtmp,
         {"var/log/wtmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeRoot root;
        if (c.wtmpdb) WriteWtmpdb(root.Path("var/lib/wtmpdb/wtmp.db"), {});
        if (c.wtmp) WriteWtmp(root.Path("var/log/wtmp"), {});
        if (c.rotated) WriteWtmp(root.Path("var/log/wtmp.1"), {});
        const LoginLogChoice choice = ChooseLoginLog(root.root());
        EXPECT_EQ(choice.kind, c.kind);
        std::vector<std::string> expected;
        for (const char* file : c.files) expected.push_back(root.Path(file));
        EXPECT_EQ(choice.files, expected);
    }
}

TEST(LoginLogChoice, ReadsTheRotatedMonthAfterTheCurrentOne) {
    const FakeRoot root;
    // The session that spans the rotation begins in wtmp.1 and ends in wtmp.
    WriteWtmp(root.Path("var/log/wtmp.1"),
              std::vector<WtmpEntry>{BootEntry(At(1, 8)), LoginEntry("alice", "tty1", At(1, 9)),
                                     ShutdownEntry(At(1, 18)), BootEntry(At(2, 8)),
                                     LoginEntry("bob", "tty1", At(2, 9))});
    WriteWtmp(root.Path("var/log/wtmp"),
              std::vector<WtmpEntry>{ShutdownEntry(At(2, 18)), BootEntry(At(3, 8))});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "wtmp");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << outcome.problem;
    ExpectHistory(history,
                  {{T(3, 8), 0, ""}, {T(2, 8), T(2, 18), "bob"}, {T(1, 8), T(1, 18), "alice"}});
}

TEST(LoginLogChoice, ReadsWtmpdbWhenTheComputerHasNoWtmp) {
    const FakeRoot root;
    WriteWtmpdb(
        root.Path("var/lib/wtmpdb/wtmp.db"),
        {BootRow(At(1, 8), At(1, 18)), UserRow("alice", "tty1", At(1, 9)), BootRow(At(2, 8))});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "wtmpdb");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << outcome.problem;
    ExpectHistory(history, {{T(2, 8), 0, ""}, {T(1, 8), T(1, 18), "alice"}});
}

TEST(LoginLogChoice, StopsWithTheReasonWhenTheRotatedMonthCannotBeRead) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), std::vector<WtmpEntry>{BootEntry(At(3, 8))});
    fs::create_directories(root.Path("var/log/wtmp.1"));  // there, but no file
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.complete);
    EXPECT_NE(outcome.problem.find("cannot open"), std::string::npos) << outcome.problem;
    ExpectHistory(history, {{T(3, 8), 0, ""}});
}

}  // namespace
