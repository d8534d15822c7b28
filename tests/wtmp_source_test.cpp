#include "history/logs/login/wtmp_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/login_log_scenarios.h"
#include "support/login_records.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/wtmp_login_log.h"
#include "support/wtmp_writer.h"

namespace {

ReadResult ReadFile(const std::string& path) {
    WtmpSource source(path);
    EXPECT_TRUE(source.Open()) << EnglishText(source.Problems());
    return ReadAll(source);
}

// Starts from a complete login and changes only the type, so a skipped case is skipped for its
// type or user name and not for a blank line or time.
WtmpEntry Typed(int16_t type, std::string user) {
    WtmpEntry e = LoginEntry(std::move(user), "pts/1", At(1, 9, 0));
    e.type = type;
    return e;
}

TEST(WtmpSource, MapsEachRecordTypeToItsEvent) {
    const std::string fullWidth(32, 'w');
    std::string cp936Name;
    for (int i = 0; i < 15; ++i) cp936Name += "\xD5\xC5";  // 张
    const struct {
        const char* what;
        WtmpEntry entry;
        std::optional<Read> expected;  ///< nothing when the record is skipped
    } cases[] = {
        {"boot", BootEntry(At(1, 8, 0)), Read{6005, At(1, 8, 0), "reboot"}},
        {"clean shutdown", ShutdownEntry(At(1, 18, 0)), Read{6006, At(1, 18, 0), "shutdown"}},
        {"login", LoginEntry("alice", "pts/0", At(1, 9, 0)), Read{7035, At(1, 9, 0), "alice"}},
        // The name runs to the end of its field with no NUL; the host that follows is not part.
        {"full-width user", LoginEntry(fullWidth, "tty1", At(1, 9, 0)),
         Read{7035, At(1, 9, 0), fullWidth}},
        // A name as long as its field may lose the end of its last character to the field.
        {"full-width UTF-8 user cut inside a character",
         LoginEntry(std::string(30, 'u') + "\xE5\xBC", "tty1", At(1, 9, 0)),
         Read{7035, At(1, 9, 0), std::string(30, 'u')}},
        {"full-width code page 936 user cut after a lead byte",
         LoginEntry(cp936Name + "x\xCE", "tty1", At(1, 9, 0)),
         Read{7035, At(1, 9, 0), cp936Name + "x"}},
        {"login without a user", LoginEntry("", "tty1", At(1, 9, 0)),
         Read{7035, At(1, 9, 0), "N/A"}},
        {"other run level", RunLevelEntry(At(1, 8, 1), '5'), std::nullopt},
        {"run level of a longer name", Typed(utmp_type::kRunLevel, "shutdowns"), std::nullopt},
        {"run level of a shorter name", Typed(utmp_type::kRunLevel, "shutdow"), std::nullopt},
        {"logout", LogoutEntry("pts/0", At(1, 10, 0)), Read{8, At(1, 10, 0), "N/A"}},
        {"empty", Typed(utmp_type::kEmpty, "x"), std::nullopt},
        {"new time", Typed(utmp_type::kNewTime, "x"), std::nullopt},
        {"old time", Typed(utmp_type::kOldTime, "x"), std::nullopt},
        {"init process", Typed(utmp_type::kInitProcess, "x"), std::nullopt},
        {"login process", Typed(utmp_type::kLoginProcess, "LOGIN"), std::nullopt},
        {"accounting", Typed(utmp_type::kAccounting, "x"), std::nullopt},
        {"unknown type", Typed(10, "x"), std::nullopt},
        // A type whose high byte is set must not pass for the low byte alone.
        {"boot type in the low byte only", Typed(0x0102, "x"), std::nullopt},
        {"negative type", Typed(-1, "x"), std::nullopt},
    };
    ScratchFile file("mapping");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWtmp(file.path(), std::span(&c.entry, 1));
        const ReadResult result = ReadFile(file.path());
        EXPECT_EQ(result.last, ReadStatus::End);
        const std::vector<Read> expected =
            c.expected ? std::vector<Read>{*c.expected} : std::vector<Read>{};
        EXPECT_EQ(result.records, expected);
    }
}

TEST(WtmpSource, ReadsNewestFirstAcrossReadChunks) {
    constexpr std::size_t kChunk = WtmpSource::kChunkRecords;
    for (const std::size_t count :
         {std::size_t{1}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 7}) {
        SCOPED_TRACE(count);
        // Every third record is a run-level change, skipped, so skipping meets the chunk edges
        // too.
        std::vector<WtmpEntry> entries;
        std::vector<Read> expected;
        for (std::size_t i = 0; i < count; ++i) {
            const auto time = static_cast<uint32_t>(kDay0 + i);
            const std::string user = "u" + std::to_string(i);
            entries.push_back(i % 3 == 2 ? RunLevelEntry(time, '5')
                                         : LoginEntry(user, "pts/1", time));
            if (i % 3 != 2) expected.push_back({7035, time, user});
        }
        std::reverse(expected.begin(), expected.end());
        ScratchFile file("order");
        WriteWtmp(file.path(), entries);
        const ReadResult result = ReadFile(file.path());
        EXPECT_EQ(result.last, ReadStatus::End);
        EXPECT_EQ(result.records, expected);
    }
}

// 0x7FFFFFFF is the largest signed 32-bit value. Read as signed, 0x80000000 would turn negative
// and 0xFFFFFFFF would become -1, so both would land before 1970 instead of after the first boot.
TEST(WtmpSource, ReadsTimesFromTwoToThe31AsUnsigned) {
    const std::vector<WtmpEntry> entries = {BootEntry(0x7FFFFFFFu), ShutdownEntry(0x80000000u),
                                            BootEntry(0xFFFFFFFFu)};
    ScratchFile file("unsigned");
    WriteWtmp(file.path(), entries);
    const ReadResult result = ReadFile(file.path());
    EXPECT_EQ(result.records, (std::vector<Read>{{6005, 0xFFFFFFFFu, "reboot"},
                                                 {6006, 0x80000000u, "shutdown"},
                                                 {6005, 0x7FFFFFFFu, "reboot"}}));
}

TEST(WtmpSource, AFileWrittenAfter2038IsPickedByItsContent) {
    ScratchFile file("after2038");
    const std::vector<WtmpEntry> entries = {BootEntry(0x80000000u), ShutdownEntry(0x80000E10u)};
    WriteWtmp(file.path(), entries);
    ReadProblem problem;
    const auto source = OpenLogFile(file.path(), problem);
    ASSERT_NE(source, nullptr) << problem;
    EXPECT_STREQ(source->Kind(), "wtmp");
}

TEST(WtmpSource, KeepsARemoteHostThatFillsItsField) {
    WtmpEntry login = LoginEntry("alice", "pts/1", At(1, 11, 0));
    login.host = std::string(256, 'h');  // no NUL
    const std::vector<WtmpEntry> entries = {BootEntry(At(1, 8, 0)), login,
                                            ShutdownEntry(At(1, 18, 0))};
    ScratchFile file("users");
    WriteWtmp(file.path(), entries);
    WtmpSource source(file.path());
    const TSessionList history = ScanWhole(source);
    ASSERT_EQ(history.count(), 1u);
    ASSERT_EQ(history[0].Users.size(), 1u);
    EXPECT_EQ(history[0].Users[0].host, std::string(256, 'h'));
}

TEST(WtmpSource, ReadsEveryWholeRecordBeforeReportingAPartialOne) {
    const std::vector<WtmpEntry> entries = {BootEntry(At(1, 8, 0)), ShutdownEntry(At(1, 18, 0))};
    const std::vector<Read> whole = {{6006, At(1, 18, 0), "shutdown"},
                                     {6005, At(1, 8, 0), "reboot"}};
    const struct {
        std::size_t records, partial;
        const char* problem;
    } cases[] = {
        {2, 100, "partial record of 100 bytes at offset 768 skipped"},
        {2, 1, "partial record of 1 bytes at offset 768 skipped"},
        {2, 383, "partial record of 383 bytes at offset 768 skipped"},
        {0, 100, "partial record of 100 bytes at offset 0 skipped"},
    };
    ScratchFile file("partial");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        WriteWtmp(file.path(), std::span(entries).first(c.records), c.partial);
        WtmpSource source(file.path());
        ASSERT_TRUE(source.Open());
        const ReadResult result = ReadAll(source);
        EXPECT_EQ(result.records, std::vector<Read>(whole.end() - c.records, whole.end()));
        // Every whole record was read: no damage, and the skip is told.
        EXPECT_EQ(result.last, ReadStatus::End);
        EXPECT_EQ(EnglishText(source.Problems()), c.problem);
    }

    // The scan keeps the session, reads to the end and passes the word on.
    WriteWtmp(file.path(), entries, 100);
    WtmpSource source(file.path());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(EnglishText(outcome.problem), "");
    EXPECT_EQ(EnglishText(outcome.remark), "partial record of 100 bytes at offset 768 skipped");
    ExpectHistory(history, {{T(1, 8, 0), T(1, 18, 0), ""}});
}

TEST(WtmpSource, KeepsWhatWasReadWhenTheFileShrinksWhileRead) {
    // Like a log rotated away mid-read: the next chunk cannot be read whole.
    const std::size_t count = 2 * WtmpSource::kChunkRecords + 5;
    std::vector<WtmpEntry> entries;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(BootEntry(kDay0 + i));
    ScratchFile file("shrinks");
    WriteWtmp(file.path(), entries);
    WtmpSource source(file.path());
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.time, kDay0 + count - 1);
    std::filesystem::resize_file(file.path(), WtmpSource::kRecordSize);

    std::size_t read = 1;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) ++read;
    EXPECT_EQ(status, ReadStatus::Failed);
    EXPECT_EQ(read, WtmpSource::kChunkRecords);  // the chunk held when it shrank
    EXPECT_EQ(EnglishText(source.Problems()),
              "cannot read " + std::to_string(WtmpSource::kChunkRecords * WtmpSource::kRecordSize) +
                  " bytes at offset " + std::to_string(5 * WtmpSource::kRecordSize));
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);  // and it stays stopped
}

TEST(WtmpSource, OpensAnEmptyFileAsALogWithNoRecords) {
    ScratchFile file("empty");
    WriteBytes(file.path(), {});
    WtmpSource source(file.path());
    ASSERT_TRUE(source.Open());
    LogEvent record;
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::End);
    EXPECT_EQ(EnglishText(source.Problems()), "");
}

TEST(WtmpSource, SaysWhyItCannotOpen) {
    ScratchFile missing("missing");
    WtmpSource source(missing.path());
    EXPECT_FALSE(source.Open());
    EXPECT_EQ(EnglishText(source.Problems()), "cannot open: No such file or directory");
    LogEvent record;
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::Failed);

    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(EnglishText(outcome.problem), "cannot open: No such file or directory");

    WtmpSource folder(std::filesystem::temp_directory_path().string());
    EXPECT_FALSE(folder.Open());
    EXPECT_EQ(EnglishText(folder.Problems()).rfind("cannot open: ", 0), 0u)
        << EnglishText(folder.Problems());

    WtmpSource unopened(missing.path());
    EXPECT_EQ(unopened.ReadOlder(record), ReadStatus::Failed);
    EXPECT_NE(EnglishText(unopened.Problems()), "");
}

TEST(WtmpSource, RecognisesTheRecordLayoutByItsFirstRecord) {
    const auto boot = EncodeWtmpRecord(BootEntry(At(1, 8, 0)));
    const auto login = EncodeWtmpRecord(LoginEntry("alice", "pts/0", At(1, 9, 0)));
    auto with = [](std::vector<uint8_t> bytes, std::size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // The head of a saved Windows .evt file: header size 0x30, then "LfLe".
    const std::vector<uint8_t> evt = {0x30, 0, 0, 0, 'L', 'f', 'L', 'e', 1, 0, 0, 0, 1, 0, 0, 0};
    const struct {
        const char* what;
        std::vector<uint8_t> head;
        uint64_t size;
        bool recognised;
    } cases[] = {
        {"boot record", boot, 384, true},
        {"login record", login, 384 * 1000, true},
        {"a whole record with a partial one", boot, 500, true},
        // A zeroed header of another kind of log, or a file of zeros, is no wtmp.
        {"all zeros", std::vector<uint8_t>(384, 0), 384 * 4, false},
        {"time zero", with(boot, 340, {0, 0, 0, 0}), 384, false},
        // Times are unsigned: 0x80000000 is January 2038, not 1901.
        {"time after 2038", with(boot, 340, {0, 0, 0, 0x80}), 384, true},
        {"the last time", with(boot, 340, {0xFF, 0xFF, 0xFF, 0xFF}), 384, true},
        {"empty line", with(login, 8, {0}), 384, false},
        {"type 0 (EMPTY)", with(boot, 0, {0, 0}), 384, false},
        {"empty file", {}, 0, false},
        {"less than one record", boot, 383, false},
        {"head too short to judge", std::vector<uint8_t>(boot.begin(), boot.begin() + 383), 384,
         false},
        {"type 10", with(boot, 0, {10, 0}), 384, false},
        {"negative type", with(boot, 0, {0xFF, 0xFF}), 384, false},
        {"type with a high byte", with(boot, 0, {2, 1}), 384, false},
        {"negative pid", with(login, 4, {0, 0, 0, 0x80}), 384, false},
        {"control character in the line", with(login, 9, {'\n'}), 384, false},
        {"DEL in the line", with(login, 9, {0x7F}), 384, false},
        {"Windows event file", with(std::vector<uint8_t>(64, 0), 0, evt), 1 << 16, false},
    };
    for (const auto& c : cases) {
        const auto head = std::span(c.head).first(std::min<std::size_t>(c.head.size(), 384));
        EXPECT_EQ(WtmpSource::Recognises(head, c.size), c.recognised) << c.what;
    }
}

TEST(WtmpSource, ScansALargeGeneratedFileWhole) {
    ScratchFile file("large");
    const std::size_t count = 20000;
    const LargeWtmpCounts written = WriteLargeWtmp(file.path(), count, 7);
    EXPECT_EQ(std::filesystem::file_size(file.path()), count * WtmpSource::kRecordSize);
    ASSERT_GT(written.boots, 0u);
    ASSERT_GT(written.shutdowns, 0u);
    ASSERT_LT(written.shutdowns, written.boots);  // some crashes

    WtmpSource source(file.path());
    TSessionList history;
    const ScanOutcome outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), history);
    ASSERT_TRUE(outcome.complete) << EnglishText(outcome.problem);
    // Each boot and each shutdown lands in a session of its own, so none was lost or doubled.
    std::size_t boots = 0, shutdowns = 0;
    TDateTime newer = 1e9;
    for (const auto& s : history) {
        if (IsTimeSet(s.BootTime)) {
            ++boots;
            EXPECT_LT(s.BootTime, newer);
            newer = s.BootTime;
        }
        if (IsTimeSet(s.ShutdownTime)) ++shutdowns;
    }
    EXPECT_EQ(boots, written.boots);
    EXPECT_EQ(shutdowns, written.shutdowns);
}

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(WtmpSource, LoginLogScenarios, WtmpLog);

// A log still being written, in small writes, while it is read: what it held when it was opened
// is read whole, its last record half written is skipped, and none of it is damage.
TEST(WtmpSource, ReadsALogThatGrowsWhileItIsRead) {
    const std::vector<WtmpEntry> day = {BootEntry(At(1, 8, 0)), ShutdownEntry(At(1, 18, 0))};
    ScratchFile file("growing");
    WriteWtmp(file.path(), day, 100);
    WtmpSource source(file.path());
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    const std::vector<WtmpEntry> next = {BootEntry(At(2, 8, 0))};
    const std::vector<uint8_t> more = EncodeWtmp(next, 50);
    std::ofstream(file.path(), std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(more.data()),
               static_cast<std::streamsize>(more.size()));
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.time, At(1, 8, 0));
    EXPECT_EQ(source.ReadOlder(record), ReadStatus::End);
    EXPECT_EQ(EnglishText(source.Problems()), "partial record of 100 bytes at offset 768 skipped");
}
