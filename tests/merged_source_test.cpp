#include "history/logs/merged_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_source.h"

namespace {

using Entry = ScriptedSource::Entry;

constexpr uint32_t kBoot = 6005, kStop = 6006;
constexpr uint32_t kT0 = 1700000000;

Entry Numbered(uint32_t id, uint32_t time, uint64_t number) {
    return Entry{id, time, "N/A", {}, {}, std::nullopt, {}, number};
}

Entry Login(uint32_t time, std::string user) { return Entry{7035, time, std::move(user)}; }

struct ScriptedLog {
    std::vector<Entry> entries;
    bool opens = true;
    bool failsAtEnd = false;
};

struct Merged {
    bool opened = false;
    std::vector<std::pair<uint32_t, std::string>> records;  // time and user, newest first
    std::vector<std::optional<uint64_t>> numbers;
    std::vector<std::size_t> logs;  // the log that gave each record
    ReadStatus last = ReadStatus::End;
    ReadProblems problems;
};

Merged ReadMerged(std::vector<ScriptedLog> logs) {
    std::vector<MergedSource::Log> sources;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        sources.push_back({"log" + std::to_string(i),
                           std::make_unique<ScriptedSource>(std::move(logs[i].entries),
                                                            logs[i].opens, logs[i].failsAtEnd)});
    }
    MergedSource merged(std::move(sources));
    Merged result;
    result.opened = merged.Open();
    if (result.opened) {
        LogEvent event;
        for (int guard = 0; guard < 100000; ++guard) {
            result.last = merged.ReadOlder(event);
            if (result.last != ReadStatus::Record) break;
            result.records.emplace_back(event.time, event.user);
            result.numbers.push_back(event.recordNumber);
            result.logs.push_back(event.log);
        }
    }
    result.problems = merged.Problems();
    return result;
}

std::vector<uint32_t> Times(const Merged& merged) {
    std::vector<uint32_t> times;
    for (const auto& record : merged.records) times.push_back(record.first);
    return times;
}

// A live log and its archive, split anywhere, read as the whole log; copies and overlaps of a
// numbered log count each record once.
TEST(MergedSource, NumberedLogsGiveEachRecordOnceInTimeOrder) {
    const std::vector<Entry> whole = {Numbered(kStop, kT0 + 50, 5), Numbered(kBoot, kT0 + 40, 4),
                                      Numbered(kStop, kT0 + 30, 3), Numbered(kBoot, kT0 + 20, 2),
                                      Numbered(kBoot, kT0 + 10, 1)};
    const std::vector<Entry> newer(whole.begin(), whole.begin() + 2);
    const std::vector<Entry> older(whole.begin() + 2, whole.end());
    const std::vector<Entry> overlapping(whole.begin() + 1, whole.begin() + 4);
    const std::vector<uint32_t> expected = {kT0 + 50, kT0 + 40, kT0 + 30, kT0 + 20, kT0 + 10};
    const struct {
        const char* name;
        std::vector<ScriptedLog> logs;
    } cases[] = {
        {"archive given first", {{older}, {newer}}},
        {"live log given first", {{newer}, {older}}},
        {"three copies", {{whole}, {whole}, {whole}}},
        {"an archive that overlaps both", {{newer}, {overlapping}, {older}}},
        {"a copy beside its parts", {{older}, {whole}, {newer}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Merged merged = ReadMerged(c.logs);
        ASSERT_TRUE(merged.opened);
        EXPECT_EQ(merged.last, ReadStatus::End);
        EXPECT_EQ(Times(merged), expected);
        EXPECT_TRUE(merged.problems.empty());
    }
}

// A number alone does not make two records the same: a reused number at another time is
// another record.
TEST(MergedSource, SameNumberAtAnotherTimeIsAnotherRecord) {
    const Merged merged =
        ReadMerged({{{Numbered(kBoot, kT0 + 20, 7)}}, {{Numbered(kBoot, kT0 + 10, 7)}}});
    EXPECT_EQ(Times(merged), (std::vector<uint32_t>{kT0 + 20, kT0 + 10}));
}

// Unnumbered records (wtmp) are the same only when every value is: a copy counts once, two
// users at the same second both count, and a record a single log holds twice stays twice.
TEST(MergedSource, UnnumberedRecordsAreTheSameByEveryValue) {
    const std::vector<Entry> log = {Login(kT0 + 30, "ann"), Login(kT0 + 20, "bob"),
                                    Login(kT0 + 20, "bob"), Login(kT0 + 10, "ann")};
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {kT0 + 30, "ann"}, {kT0 + 20, "bob"}, {kT0 + 20, "bob"}, {kT0 + 10, "ann"}};
    EXPECT_EQ(ReadMerged({{log}}).records, expected);
    EXPECT_EQ(ReadMerged({{log}, {log}}).records, expected);

    const Merged twoUsers = ReadMerged({{{Login(kT0 + 20, "ann")}}, {{Login(kT0 + 20, "bob")}}});
    EXPECT_EQ(twoUsers.records.size(), 2u);
}

// Each record names the log that gave it: a record of both an archive and the live log is the
// first given's.
TEST(MergedSource, EachRecordNamesItsLog) {
    const Merged merged =
        ReadMerged({{{Numbered(kStop, kT0 + 30, 3), Numbered(kBoot, kT0 + 20, 2)}},
                    {{Numbered(kBoot, kT0 + 20, 2), Numbered(kBoot, kT0 + 10, 1)}}});
    EXPECT_EQ(Times(merged), (std::vector<uint32_t>{kT0 + 30, kT0 + 20, kT0 + 10}));
    EXPECT_EQ(merged.logs, (std::vector<std::size_t>{0, 0, 1}));
}

// Records of one second in two logs come by their numbers, the highest first, whichever log
// holds them.
TEST(MergedSource, RecordsOfOneSecondComeByNumber) {
    const Merged merged =
        ReadMerged({{{Numbered(kBoot, kT0 + 20, 4), Numbered(kBoot, kT0 + 20, 2)}},
                    {{Numbered(kStop, kT0 + 20, 3), Numbered(kStop, kT0 + 20, 1)}}});
    EXPECT_EQ(merged.numbers, (std::vector<std::optional<uint64_t>>{4, 3, 2, 1}));
    EXPECT_EQ(merged.logs, (std::vector<std::size_t>{0, 1, 0, 1}));
}

// Copies of a long log count once however many of its records share a second, beyond what the
// duplicate check keeps of the seconds before.
TEST(MergedSource, CopiesOfALongLogCountOnce) {
    std::vector<Entry> log;
    for (int i = 0; i < 6000; ++i) log.push_back(Login(kT0 + 100, "u" + std::to_string(i)));
    for (uint32_t i = 0; i < 6000; ++i) log.push_back(Login(kT0 + 99 - i / 100, "ann"));
    const Merged merged = ReadMerged({{log}, {log}, {log}});
    EXPECT_EQ(merged.records.size(), log.size());
    EXPECT_EQ(merged.logs, std::vector<std::size_t>(log.size(), 0));
}

// A clock set back within a log: its copy still counts once, though the times do not fall.
TEST(MergedSource, CopiesOfALogWhoseClockWentBackCountOnce) {
    const std::vector<Entry> log = {Login(kT0 + 10, "ann"), Login(kT0 + 50, "bob"),
                                    Login(kT0 + 20, "cy")};
    const Merged merged = ReadMerged({{log}, {log}});
    EXPECT_EQ(merged.records.size(), 3u);
}

// A log that cannot be opened or stops early leaves the others read whole; its problem names
// its file and the reading ends Failed. None opening is Open's failure.
TEST(MergedSource, ADamagedLogIsToldByItsFileAndTheOthersAreRead) {
    const ScriptedLog good = {{Numbered(kBoot, kT0 + 20, 2), Numbered(kBoot, kT0 + 10, 1)}};
    const ScriptedLog missing = {{}, false};
    const ScriptedLog stops = {{Numbered(kBoot, kT0 + 15, 9)}, true, true};

    const Merged withMissing = ReadMerged({good, missing});
    ASSERT_TRUE(withMissing.opened);
    EXPECT_EQ(Times(withMissing), (std::vector<uint32_t>{kT0 + 20, kT0 + 10}));
    EXPECT_EQ(withMissing.last, ReadStatus::Failed);
    ASSERT_EQ(withMissing.problems.size(), 1u);
    EXPECT_EQ(withMissing.problems[0].code, ProblemCode::CannotOpen);
    EXPECT_EQ(withMissing.problems[0].file, "log1");

    const Merged withStop = ReadMerged({stops, good});
    EXPECT_EQ(Times(withStop), (std::vector<uint32_t>{kT0 + 20, kT0 + 15, kT0 + 10}));
    EXPECT_EQ(withStop.last, ReadStatus::Failed);
    ASSERT_EQ(withStop.problems.size(), 1u);
    EXPECT_EQ(withStop.problems[0].code, ProblemCode::ReadingStopped);
    EXPECT_EQ(withStop.problems[0].file, "log0");

    const Merged none = ReadMerged({missing, missing});
    EXPECT_FALSE(none.opened);
    EXPECT_EQ(none.problems.size(), 2u);
}

}  // namespace
