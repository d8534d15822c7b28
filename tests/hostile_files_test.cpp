// Hostile log files, each read the way the program reads a file it is given: picked by
// OpenLogFile, scanned by ScanEventLog. Each must give the sessions of its sound part and say
// where reading stopped, or be refused with a reason; never crash, never read on in a loop.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/evt_writer.h"
#include "support/history_expectations.h"
#include "support/le_bytes.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kT0 = 1333771200;  // 2012-04-07 04:00 UTC

uint32_t At(int hour, int minute = 0) {
    return kT0 + static_cast<uint32_t>(hour * 3600 + minute * 60);
}

/// Passes every call on, but ends the scan itself after limit reads, so that a reader going
/// round a loop fails the test instead of hanging it.
class CountingSource : public EventSource {
  public:
    CountingSource(std::unique_ptr<EventSource> inner, std::size_t limit)
        : inner_(std::move(inner)), limit_(limit) {}
    bool Open() override { return inner_->Open(); }
    ReadStatus ReadOlder(LogEvent& record) override {
        if (reads_ == limit_) {
            overran = true;
            return ReadStatus::Failed;
        }
        ++reads_;
        return inner_->ReadOlder(record);
    }
    std::string AccountOfSid(std::string_view sid) override { return inner_->AccountOfSid(sid); }
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override {
        return inner_->LoggedAccountsOfSid(sid);
    }
    const ReadProblems& Problems() const override { return inner_->Problems(); }
    const char* Kind() const override { return inner_->Kind(); }

    bool overran = false;

  private:
    std::unique_ptr<EventSource> inner_;
    std::size_t limit_;
    std::size_t reads_ = 0;
};

/// The session the scan makes of records at these UTC stamps; 0 for a time not set.
ExpectedSession Session(uint32_t boot, uint32_t shutdown, std::string user) {
    const auto time = [](uint32_t stamp) { return stamp == 0 ? 0 : EventTime(stamp, 0); };
    return {time(boot), time(shutdown), std::move(user)};
}

enum class Ends { Complete, Stopped, Refused };

struct Scan {
    Ends ends = Ends::Refused;
    std::string reason;     ///< why the file was refused or reading stopped, in English
    ReadProblems problems;  ///< the same as the reader gave it
    TSessionList history;
    bool overran = false;  ///< the reader asked for more reads than the file has records
};

/// Picks a reader for bytes and scans them, allowing one read per record and one for the end.
Scan ScanFile(std::span<const uint8_t> bytes, std::size_t records) {
    ScratchFile file("hostile.log");
    WriteBytes(file.path(), bytes);
    Scan scan;
    ReadProblem refused;
    auto source = OpenLogFile(file.path(), refused);
    if (!source) {
        scan.problems = {refused};
        scan.reason = EnglishText(refused);
        return scan;
    }
    CountingSource counting(std::move(source), records + 1);
    const ScanOutcome outcome = ScanEventLog(counting, LocalTimeRule::Fixed(0), scan.history);
    scan.ends = !outcome.opened ? Ends::Refused : outcome.complete ? Ends::Complete : Ends::Stopped;
    // Why it stopped, or the word on a log read to its end.
    scan.problems = outcome.complete ? outcome.remark : outcome.problem;
    scan.reason = EnglishText(scan.problems);
    scan.overran = counting.overran;
    return scan;
}

/// A hostile file and what reading it must give.
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::size_t records;  ///< records in the file
    Ends ends;
    std::vector<ExpectedSession> sessions;  ///< newest first
    std::string reason;                     ///< part of the reason; empty when complete
};

/// Each case reads as it must, its reason in Chinese a user reads, one sentence a kind of damage.
void ExpectOutcomes(const std::vector<Case>& cases) {
    ChineseByKind kinds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan scan = ScanFile(c.bytes, c.records);
        EXPECT_TRUE(ReadsAsChinese(scan.problems));
        kinds.Add(scan.problems);
        EXPECT_EQ(scan.ends, c.ends) << scan.reason;
        if (c.reason.empty()) {
            EXPECT_EQ(scan.reason, "");
        } else {
            EXPECT_NE(scan.reason.find(c.reason), std::string::npos) << scan.reason;
        }
        EXPECT_FALSE(scan.overran);
        ExpectHistory(scan.history, c.sessions);
    }
    EXPECT_TRUE(kinds.Distinct());
}

// --- saved .evt logs ---

const std::vector<uint8_t> kAnna = SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1107});
const std::vector<uint8_t> kBen = SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1114});
constexpr char kAnnaName[] = "S-1-5-21-2036804247-3058324640-2116585241-1107";
constexpr char kBenName[] = "S-1-5-21-2036804247-3058324640-2116585241-1114";

// Two sessions, oldest record first; record 4 names the newer session's user.
const std::vector<EventRecordEntry> kTwoSessions = {
    {evt_id::kBoot, At(8), {}, 0},
    {evt_id::kServiceControl, At(8, 5), kAnna, 24},
    {evt_id::kShutdown, At(9), {}, 0},
    {evt_id::kBoot, At(10), {}, 0},
    {evt_id::kServiceControl, At(10, 5), kBen, 24},
    {evt_id::kShutdown, At(12), {}, 0},
};
const ExpectedSession kNewer = Session(At(10), At(12), kBenName);
const ExpectedSession kOlder = Session(At(8), At(9), kAnnaName);

// Full and wrapped, as a long-used XP log is: the oldest record follows the end-of-file record
// and the second record is split across the end of the buffer.
EvtImage TwoSessionLog() {
    uint32_t records = 0;
    for (const auto& record : kTwoSessions) {
        records += static_cast<uint32_t>(EncodeEventRecord(record, 0).size());
    }
    const uint32_t maxSize = 0x30 + records + 0x28;
    const uint32_t firstLength =
        static_cast<uint32_t>(EncodeEventRecord(kTwoSessions[0], 0).size());
    return BuildEvt(
        kTwoSessions,
        {.firstNumber = 41, .maxSize = maxSize, .oldestOffset = maxSize - firstLength - 20});
}

uint32_t RingSize(const EvtImage& image) { return image.maxSize - 0x30; }

/// The log with the 32-bit value at byte at of record i (oldest first) replaced.
std::vector<uint8_t> WithRecordField(std::size_t i, uint32_t at, uint32_t value) {
    EvtImage image = TwoSessionLog();
    image.Put32(image.OffsetIn(i, at), value);
    return image.bytes;
}

/// The log with record i's closing length replaced.
std::vector<uint8_t> WithClosingLength(std::size_t i, uint32_t value) {
    const EvtImage image = TwoSessionLog();
    return WithRecordField(i, image.lengths[i] - 4, value);
}

/// The log with the 32-bit value at file offset at replaced.
std::vector<uint8_t> WithFileField(uint32_t at, uint32_t value) {
    EvtImage image = TwoSessionLog();
    image.Put32(at, value);
    return image.bytes;
}

TEST(HostileEvtFile, GivesTheSessionsOfTheSoundPartOrARefusal) {
    const EvtImage log = TwoSessionLog();
    const auto fileSize = static_cast<uint32_t>(log.bytes.size());
    const uint32_t shutdownLength = log.lengths[2];
    const uint32_t benSid = log.Get32(log.OffsetIn(4, 44));
    constexpr std::size_t kRecords = 6;
    const ExpectedSession newerOnly = Session(0, At(12), "");

    ExpectOutcomes({
        {"sound", log.bytes, kRecords, Ends::Complete, {kNewer, kOlder}, ""},
        // The older shutdown record damaged: the newer session stands, and where it stopped.
        {"record length 0 at its end",
         WithClosingLength(2, 0),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "closing length 0 is shorter than a record"},
        {"record length 0 at its start",
         WithRecordField(2, 0, 0),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "length 0 differs from its closing length"},
        {"record length of 4 GiB",
         WithClosingLength(2, 0xFFFFFFFF),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "closing length 4294967295 runs past"},
        {"record shorter than the fixed part",
         WithClosingLength(2, 40),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "closing length 40 is shorter than a record"},
        {"record length pointing past the file",
         WithClosingLength(2, fileSize + 4),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "runs past"},
        {"leading and trailing lengths disagree",
         WithRecordField(2, 0, shutdownLength + 4),
         kRecords,
         Ends::Stopped,
         {kNewer},
         "length " + std::to_string(shutdownLength + 4) + " differs from its closing length " +
             std::to_string(shutdownLength)},
        // An unsound SID costs only the user name, never the record.
        {"SID offset + length overflows 32 bits",
         [] {
             EvtImage image = TwoSessionLog();
             image.Put32(image.OffsetIn(4, 40), 0x20);
             image.Put32(image.OffsetIn(4, 44), 0xFFFFFFF0u);
             return image.bytes;
         }(),
         kRecords,
         Ends::Complete,
         {Session(At(10), At(12), ""), kOlder},
         ""},
        // Revision 1 and 15 sub-authorities, 68 bytes, in a SID of 28.
        {"SID count claims more bytes than it has",
         WithRecordField(4, benSid, 0x00000F01),
         kRecords,
         Ends::Complete,
         {Session(At(10), At(12), ""), kOlder},
         ""},
        // Offsets in a loop: each must stop within one round of the buffer.
        {"newest record's length is the whole buffer: it points at itself",
         WithClosingLength(5, RingSize(log)),
         kRecords,
         Ends::Stopped,
         {},
         "runs past"},
        {"two records point at each other across the wrap",
         WithClosingLength(4, RingSize(log) - log.lengths[5]),
         kRecords,
         Ends::Stopped,
         {newerOnly},
         "runs past"},
        {"end-of-file record names itself the oldest record",
         WithFileField(log.eofOffset + 20, log.eofOffset),
         kRecords,
         Ends::Stopped,
         {},
         "the oldest record offset is reached"},
        // The header is only a hint: a stale end offset is searched past, a size is checked.
        {"header's end offset past the file",
         WithFileField(20, 0xFFFFFF00u),
         kRecords,
         Ends::Complete,
         {kNewer, kOlder},
         ""},
        // Bytes are missing where the records wrap: the records before the gap are read.
        {"header declares a maximum size beyond the file",
         WithFileField(32, fileSize + 0x1000),
         kRecords,
         Ends::Stopped,
         {kNewer, Session(0, At(9), "")},
         "reaches past the end of the file, cut short at"},
    });
}

// An XP log whose 1074 is split across the end of the buffer: a clean shutdown with its
// reason, then a crash whose 6008 gives the last moment the system ran.
const std::vector<EventRecordEntry> kReasonAndCrash = [] {
    std::vector<uint8_t> lastAlive(16, 0);  // the local SYSTEMTIME, not read
    for (const uint16_t field : {2012, 4, 6, 7, 15, 0, 0, 0}) AppendLe16(lastAlive, field);
    EventRecordEntry reason{0x80000432, At(8, 59), SidBytes(5, {18}), 0};
    reason.strings = {u"winlogon.exe", u"PC", u"No title", u"0x2", u"reboot", u""};
    EventRecordEntry unexpected{0x80001778, At(12), {}, 0};
    unexpected.strings = {u"3:00:00 PM", u"4/7/2012"};
    unexpected.data = lastAlive;
    return std::vector<EventRecordEntry>{
        {evt_id::kBoot, At(8), {}, 0},     reason,
        {evt_id::kShutdown, At(9), {}, 0}, {evt_id::kBoot, At(10), {}, 0},
        {evt_id::kBoot, At(12), {}, 0},    unexpected};
}();

EvtImage ReasonAndCrashLog() {
    uint32_t records = 0;
    for (const auto& record : kReasonAndCrash) {
        records += static_cast<uint32_t>(EncodeEventRecord(record, 0).size());
    }
    const uint32_t maxSize = 0x30 + records + 0x28;
    const auto firstLength = static_cast<uint32_t>(EncodeEventRecord(kReasonAndCrash[0]).size());
    return BuildEvt(
        kReasonAndCrash,
        {.firstNumber = 7, .maxSize = maxSize, .oldestOffset = maxSize - firstLength - 20});
}

TEST(HostileEvtFile, UnsoundStringsOrDataOfA1074OrA6008CostOnlyWhatTheyTell) {
    const struct {
        const char* what;
        std::size_t record;  ///< oldest first; the field at of it is set to value
        uint32_t at, value;
        bool lastAlive;
        const char* process;
    } cases[] = {
        {"sound", 0, 0, 0, true, "winlogon.exe"},
        {"the 6008's data runs past the record", 5, 48, 0xFFFFFFF0, false, "winlogon.exe"},
        {"the 6008's data starts past 4 GiB", 5, 52, 0xFFFFFFF0, false, "winlogon.exe"},
        {"the 6008's data is too short", 5, 48, 31, false, "winlogon.exe"},
        {"the 1074's strings start past the record", 1, 36, 0xFFFFFFF0, true, ""},
        {"the 1074's strings start inside the fixed part", 1, 36, 20, true, ""},
        {"the 1074 counts more strings than it has", 1, 26, 0xFFFF, true, "winlogon.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EvtImage image = ReasonAndCrashLog();
        if (c.at != 0) image.Put32(image.OffsetIn(c.record, c.at), c.value);
        const Scan scan = ScanFile(image.bytes, kReasonAndCrash.size());
        EXPECT_EQ(scan.ends, Ends::Complete) << scan.reason;
        EXPECT_FALSE(scan.overran);
        ExpectHistory(scan.history,
                      {Session(At(12), 0, ""), Session(At(10), c.lastAlive ? At(11) : 0, ""),
                       Session(At(8), At(9), "")});
        ASSERT_EQ(scan.history.count(), 3u);
        EXPECT_EQ(scan.history[1].End, SessionEnd::Unexpected);
        EXPECT_EQ(scan.history[1].ShutdownIsLastAlive, c.lastAlive);
        ASSERT_TRUE(scan.history[2].Detail);
        EXPECT_EQ(scan.history[2].Detail->process, c.process);
        EXPECT_EQ(scan.history[2].Detail->user, "SYSTEM");
    }
}

// Bytes this process has read from files so far, where the system counts them.
std::optional<uint64_t> BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

TEST(HostileEvtFile, AHundredThousandRecordsOfOneEventAreReadInOnePass) {
    constexpr std::size_t kCount = 100000;
    const struct {
        const char* name;
        EventRecordEntry record;
        std::size_t sessions;
    } cases[] = {
        {"boots", {evt_id::kBoot, At(8), {}, 0}, kCount},  // each its own session
        {"service controls by SYSTEM", {evt_id::kServiceControl, At(8), SidBytes(5, {18}), 40}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes =
            BuildEvt(std::vector<EventRecordEntry>(kCount, c.record)).bytes;
        const auto before = BytesReadSoFar();
        const Scan scan = ScanFile(bytes, kCount);
        const auto after = BytesReadSoFar();

        EXPECT_EQ(scan.ends, Ends::Complete) << scan.reason;
        EXPECT_FALSE(scan.overran);
        EXPECT_EQ(scan.history.count(), c.sessions);
        if (before && after) {
            // The whole file once, and no more than a small part of it again.
            EXPECT_LT(*after - *before, bytes.size() + bytes.size() / 8);
        }
    }
}

// --- wtmp login records ---

TEST(HostileWtmpFile, GivesTheSessionsOfTheWholeRecordsOrARefusal) {
    const std::vector<WtmpEntry> day = {BootEntry(At(8)), LoginEntry("anna", "tty1", At(8, 5)),
                                        ShutdownEntry(At(9)), BootEntry(At(10))};
    const std::string fullWidth = "a-user-name-filling-all-32-bytes";
    ASSERT_EQ(fullWidth.size(), 32u);
    const std::vector<WtmpEntry> fullName = {
        BootEntry(At(8)), LoginEntry(fullWidth, "pts/0", At(8, 5)), ShutdownEntry(At(9))};
    const auto whole = EncodeWtmp(day);
    const std::vector<uint8_t> partOfOne(whole.begin(), whole.begin() + 100);

    ExpectOutcomes({
        {"partial last record",
         EncodeWtmp(day, 200),
         day.size() + 1,
         Ends::Complete,
         {Session(At(10), 0, ""), Session(At(8), At(9), "anna")},
         "partial record of 200 bytes at offset " + std::to_string(whole.size()) + " skipped"},
        // The host that follows the user field must not run into the name.
        {"user name filling its field without a zero",
         EncodeWtmp(fullName),
         fullName.size(),
         Ends::Complete,
         {Session(At(8), At(9), fullWidth)},
         ""},
        {"less than one record", partOfOne, 0, Ends::Refused, {}, "is not a recognised log"},
    });
}

}  // namespace
