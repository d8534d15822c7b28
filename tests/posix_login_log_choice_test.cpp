#include "history/logs/login/posix_login_log_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/posix_journal_writer.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_dir.h"
#include "support/wtmp_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC

uint32_t At(int day, int hour) { return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600); }
TDateTime T(int day, int hour) { return EventTime(At(day, hour), 0); }

/// A folder standing for a computer's root.
class FakeRoot {
  public:
    FakeRoot() : dir_("root") {
        fs::create_directories(dir_.path() / "var/log");
        fs::create_directories(dir_.path() / "var/lib/wtmpdb");
    }
    std::string Path(const char* relative) const { return dir_.Path(relative); }
    std::string root() const { return dir_.path().string(); }

  private:
    ScratchDir dir_;
};

TEST(LoginLogChoice, TakesTheBestLogPresent) {
    using Kind = LoginLogChoice::Kind;
    const struct {
        const char* name;
        std::vector<const char*> present;  ///< files, or folders where they end in "journal"
        Kind kind;
        std::vector<const char*> files;
    } cases[] = {
        {"wtmpdb before all",
         {"var/lib/wtmpdb/wtmp.db", "var/log/wtmp", "var/log/wtmp.1", "var/log/journal"},
         Kind::Wtmpdb,
         {"var/lib/wtmpdb/wtmp.db"}},
        {"wtmp then its rotated month, before the journal",
         {"var/log/wtmp", "var/log/wtmp.1", "var/log/journal"},
         Kind::Wtmp,
         {"var/log/wtmp", "var/log/wtmp.1"}},
        {"wtmp alone", {"var/log/wtmp"}, Kind::Wtmp, {"var/log/wtmp"}},
        {"the persistent journal before the volatile one",
         {"var/log/journal", "run/log/journal"},
         Kind::Journal,
         {"var/log/journal"}},
        {"the volatile journal", {"run/log/journal"}, Kind::Journal, {"run/log/journal"}},
        {"nothing: wtmp, to be named when it cannot open", {}, Kind::Wtmp, {"var/log/wtmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeRoot root;
        for (const std::string present : c.present) {
            if (present.ends_with("journal")) {
                fs::create_directories(root.Path(present.c_str()));
            } else if (present.ends_with(".db")) {
                WriteWtmpdb(root.Path(present.c_str()), {});
            } else {
                WriteWtmp(root.Path(present.c_str()), std::vector<WtmpEntry>{});
            }
        }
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
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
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
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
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
    EXPECT_NE(EnglishText(outcome.problem).find("cannot open"), std::string::npos)
        << EnglishText(outcome.problem);
    ExpectHistory(history, {{T(3, 8), 0, ""}});
}

TEST(LoginLogChoice, ReadsTheJournalWhenTheComputerHasNoWtmp) {
    const FakeRoot root;
    const std::string boot1 = "11111111111111111111111111111111";
    const std::string boot2 = "22222222222222222222222222222222";
    WriteJournal(root.Path("var/log/journal"),
                 {PlainEntry(boot1, At(1, 8), "boot"), LogindSessionStart(boot1, At(1, 9), "alice"),
                  LogindShutdown(boot1, At(1, 18)), PlainEntry(boot2, At(2, 8), "boot")});
    const auto log = MakeLoginLog(ChooseLoginLog(root.root()));
    EXPECT_STREQ(log->Kind(), "journal");
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
    ExpectHistory(history, {{T(2, 8), 0, ""}, {T(1, 8), T(1, 18), "alice"}});
}

}  // namespace

// An empty wtmp, as a container has, says the same whether it is this computer's log or named.
TEST(LoginLogChoice, AnEmptyWtmpSaysItHoldsNoRecordsAsDefaultOrNamed) {
    const FakeRoot root;
    WriteWtmp(root.Path("var/log/wtmp"), std::vector<WtmpEntry>{});
    ReadProblem problem;
    const std::unique_ptr<EventSource> sources[] = {
        MakeLoginLog(ChooseLoginLog(root.root())), OpenLogFile(root.Path("var/log/wtmp"), problem)};
    for (const auto& source : sources) {
        ASSERT_NE(source, nullptr) << problem;
        TSessionList history;
        const ScanOutcome outcome = ScanEventLog(*source, LocalTimeRule::Fixed(0), history);
        EXPECT_TRUE(outcome.opened && outcome.complete) << EnglishText(outcome.problem);
        EXPECT_EQ(EnglishText(outcome.remark), "holds no records");
    }
}
