// vantor_fuzz_seeds DIR: writes the seed inputs of each fuzz target into DIR/<target>/, made
// with the same fixture writers the tests use.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "history/logs/read_problem.h"
#include "reply_script.h"
#include "support/event_record_writer.h"
#include "support/evt_writer.h"
#include "support/evtx_crafted_logs.h"
#include "support/evtx_writer.h"
#include "support/posix_journal_writer.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/scratch_dir.h"
#include "support/scratch_file.h"
#include "support/scripted_event_log_api.h"
#include "support/wtmp_writer.h"

namespace {

namespace fs = std::filesystem;
using Reply = ScriptedEventLogApi::Reply;
using Bytes = std::vector<uint8_t>;

// A fixed day, not the clock, so every run gives the records the same times. It counts seconds:
// writers that take kDay plus a number mean seconds after midnight, while the hand-written SQL
// below holds microseconds, as in 1709859600000000 for kDay + 3600.
constexpr uint32_t kDay = 1709856000;  // 2024-03-08 00:00 UTC

// One sub-authority, so 8 + 4 * 1 = 12 bytes.
const Bytes kSystemSid = SidBytes(5, {18});
// Five sub-authorities, 28 bytes. The "winlogon-logon" seed spells this same SID as text, so the
// two must change together.
const Bytes kUserSid = SidBytes(5, {21, 2036804247, 3058324640u, 2116585241, 1107});
// 8 + 4 * 15 = 68 bytes, the largest SID Windows allows and the upper edge of the size check in
// fuzz_event_record.
const Bytes kLongestSid =
    SidBytes(5, {21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});  // 15 sub-authorities

// One target's folder under the root. The constructor makes it, so a SeedDir that exists has a
// folder to write to. Seeds are told apart by name alone: two with the same name in one target
// share one path.
class SeedDir {
  public:
    SeedDir(const fs::path& root, const std::string& target) : dir_(root / target) {
        // Accepts a folder that is already there, so a second SeedDir for one target, or a second
        // run into the same DIR, works. A real failure throws and ends the run through the handler
        // in main.
        fs::create_directories(dir_);
    }
    void Add(const std::string& name, const Bytes& bytes) const {
        WriteBytes((dir_ / name).string(), bytes);
    }
    // For the writers that create the file themselves, such as the SQLite ones, and so have no
    // bytes to hand to Add.
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  private:
    fs::path dir_;
};

// Copies by the string's length, not up to a zero, so text with zeros inside arrives whole.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Oldest first, as wtmp is appended to: up at 01:00, alice on tty1 from 01:01:40 to 02:00, down at
// 02:01:40, up again a day later. The logout names only the line, so "tty1" must match the login
// for the two to pair.
std::vector<WtmpEntry> DayOfUse() {
    return {BootEntry(kDay + 3600),
            RunLevelEntry(kDay + 3610, '5'),
            LoginEntry("alice", "tty1", kDay + 3700),
            LogoutEntry("tty1", kDay + 7200),
            ShutdownEntry(kDay + 7300),
            BootEntry(kDay + 86400)};
}

void WtmpdbSeeds(const SeedDir& dir) {
    // A row holds both ends of a session, unlike wtmp's separate entries. The last boot and bob's
    // login are given no end.
    WriteWtmpdb(
        dir.PathOf("day-of-use"),
        {BootRow(kDay + 3600, kDay + 7300), UserRow("alice", "tty1", kDay + 3700, kDay + 7200),
         BootRow(kDay + 86400), UserRow("bob", "pts/0", kDay + 86500)});
    // A table without rows, and below it a sound SQLite database that has no wtmp table at all.
    WriteWtmpdb(dir.PathOf("empty-table"), {});
    WriteSqlite(dir.PathOf("no-wtmp-table"), "CREATE TABLE other(x INTEGER)");
}

/// wtmpdb's table without STRICT holding values wtmpdb never writes, and one with a generated
/// column: each reaches a check the written databases do not.
void WtmpdbUnusualSeeds(const SeedDir& dir) {
    // Without STRICT, SQLite keeps a value it cannot convert to the column's type: 'yesterday'
    // stays text and 1.5 stays a real in INTEGER columns, and x'00' stays a blob in a TEXT one.
    // The 2 given for TTY becomes the text '2'. 4611686018427387904 is 2^62: it fits a signed
    // 64-bit integer, but as microseconds lies some 146,000 years ahead. The first row is an
    // ordinary one.
    WriteSqlite(
        dir.PathOf("wrong-values"),
        "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Login INTEGER, "
        "Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT);"
        "INSERT INTO wtmp(Type, User, Login, Logout, TTY) VALUES "
        "(1, 'reboot', 1709859600000000, 1709863200000000, '~'), "
        "(3, 'alice', 'yesterday', NULL, 'tty1'), (3, NULL, 1709859700000000, NULL, x'00'), "
        "(3, 'bob', 4611686018427387904, NULL, 'pts/0'), (NULL, 'eve', NULL, 1.5, 2)");
    // Login is computed from Logout, so the INSERT leaves it out: SQLite refuses a value for a
    // generated column.
    WriteSqlite(
        dir.PathOf("generated-login"),
        "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT, Logout INTEGER, "
        "Login INTEGER AS (Logout - 3600), TTY TEXT, RemoteHost TEXT);"
        "INSERT INTO wtmp(Type, User, Logout) VALUES (1, 'reboot', 1709863200000000)");
}

/// The journal file systemd-journal-remote writes of entries, cut after its last object: the
/// rest of the file it allocates is zeros, which the fuzzer would only spend its time on. The
/// header's arena size is cut with it (systemd's Journal File Format: header_size at byte 88,
/// arena_size at 96, tail_object_offset at 136; an object's size at byte 8 of it).
Bytes JournalBytes(const std::vector<JournalEntry>& entries) {
    const ScratchDir folder("journal-seed");
    WriteJournal(folder.Path("j"), entries);
    std::ifstream in(folder.Path("j/system.journal"), std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reads a little-endian 64-bit number. Bytes past the end count as zero, so a short file gives
    // small or zero fields, which the check below can refuse, and not a read out of bounds.
    const auto field = [&bytes](std::size_t at) {
        uint64_t value = 0;
        for (std::size_t i = 0; i < 8 && at + i < bytes.size(); ++i) {
            value |= uint64_t{bytes[at + i]} << (8 * i);
        }
        return value;
    };
    const uint64_t tail = field(136);
    // The last object's start plus its size, rounded up to the 8-byte alignment of journal
    // objects: a start of 1000 and a size of 61 give 1061, rounded to 1064.
    const uint64_t end = (tail + field(tail + 8) + 7) / 8 * 8;
    // Zero means no object was written or the header is cut short. An end beyond the file would
    // make the resize below add zeros where it should cut.
    if (tail == 0 || end > bytes.size()) throw std::runtime_error("an unexpected journal file");
    bytes.resize(end);
    // Keeps header size plus arena size equal to the file's length, now that the file is shorter.
    // Written back low byte first, as field reads it.
    const uint64_t arena = end - field(88);
    for (std::size_t i = 0; i < 8; ++i) bytes[96 + i] = static_cast<uint8_t>(arena >> (8 * i));
    return bytes;
}

void JournalSeeds(const SeedDir& dir) {
    // Two different ids in the 32-digit hexadecimal form systemd uses. The first four entries
    // share one, and the entry a day later carries the other.
    const std::string first = "0123456789abcdef0123456789abcdef";
    const std::string second = "fedcba9876543210fedcba9876543210";
    dir.Add("day-of-use", JournalBytes({PlainEntry(first, kDay + 3600, "Started."),
                                        LogindSessionStart(first, kDay + 3700, "1000"),
                                        LogindShutdown(first, kDay + 7200),
                                        PlainEntry(first, kDay + 7300, "Stopped."),
                                        PlainEntry(second, kDay + 86400, "Started.")}));
    dir.Add("one-entry", JournalBytes({PlainEntry(first, kDay, "Started.")}));
}

void EventRecordSeeds(const SeedDir& dir) {
    dir.Add("boot", EventRecordBytes(6005, kDay));
    dir.Add("service-system", EventRecordBytes(7035, kDay, kSystemSid));
    dir.Add("service-user", EventRecordBytes(7035, kDay, kUserSid));
    dir.Add("longest-sid", EventRecordBytes(7035, kDay, kLongestSid));
    // Added in 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10 and would seem to lie inside the record.
    // In 64 bits the sum is 0x100000010, which is why the target widens before it adds.
    dir.Add("sid-place-overflows", EventRecordBytes(7035, kDay, kUserSid, 0xFFFFFFF0u, 0x20));
    // The header gives the SID 12 bytes, room for one sub-authority (8 + 4), while the SID itself
    // counts five and needs 28.
    dir.Add("sid-count-too-large", EventRecordBytes(7035, kDay, kUserSid, 56, 12));
    // Two accounts in one record: the header's SID is the system's, and the user who logged on is
    // named only by the SID text in the second insertion string.
    dir.Add(
        "winlogon-logon",
        ProviderRecordBytes(7001, kDay, "Microsoft-Windows-Winlogon",
                            {"1", "S-1-5-21-2036804247-3058324640-2116585241-1107"}, kSystemSid));
}

void WtmpSeeds(const SeedDir& dir) {
    dir.Add("day-of-use", EncodeWtmp(DayOfUse()));
    // Leaves a length that is no multiple of the record size, the case where fuzz_wtmp_source
    // expects a problem to be told although reading still reaches the end.
    dir.Add("partial-last-record", EncodeWtmp(DayOfUse(), 100));
    // 32 characters fill the whole user field, leaving no room for a closing zero. A reader must
    // stop at the field's width, and the target checks for at most 32.
    dir.Add("full-width-user",
            EncodeWtmp(std::vector{LoginEntry(std::string(32, 'u'), "pts/0", kDay)}));
    WriteLargeWtmp(dir.PathOf("machine-life"), 40, 7);
}

std::vector<EventRecordEntry> EvtDayOfUse() {
    return {{evt_id::kBoot, kDay + 3600, {}, 0},
            {evt_id::kServiceControl, kDay + 3610, SidBytes(5, {18}), 40},
            {evt_id::kServiceControl, kDay + 3700, kUserSid, 12},
            {evt_id::kServiceState, kDay + 3710, {}, 90},
            {evt_id::kShutdown, kDay + 7300, {}, 0},
            {evt_id::kBoot, kDay + 86400, {}, 0}};
}

void EvtSeeds(const SeedDir& dir) {
    dir.Add("day-of-use", BuildEvt(EvtDayOfUse(), {.firstNumber = 100}).bytes);
    // The records wrap at the end of the buffer, one of them split across it.
    dir.Add("wrapped", BuildEvt(EvtDayOfUse(), {.maxSize = 0x800, .oldestOffset = 0x600}).bytes);
    // A header left dirty, stale records in the free space and bytes past the buffer.
    const std::vector<EventRecordEntry> stale = {{evt_id::kBoot, kDay - 86400, {}, 0}};
    dir.Add("dirty-stale-slack",
            BuildEvt(EvtDayOfUse(),
                     {.maxSize = 0x1000, .stale = stale, .unflushed = 2, .slackBytes = 64})
                .bytes);
    // Cut short inside the oldest records, which lie before the wrap.
    Bytes wrapped = BuildEvt(EvtDayOfUse(), {.maxSize = 0x800, .oldestOffset = 0x600}).bytes;
    // The oldest records start at 0x600 and the buffer ends at 0x800, so a cut at 0x700 keeps 256
    // bytes of that stretch. The newer records, wrapped to the front, stay whole.
    wrapped.resize(0x700);
    dir.Add("cut-short", wrapped);
    // Empty as Windows writes it: the oldest record number 0.
    EvtImage empty = BuildEvt({}, {.maxSize = 0x400});
    // The oldest record number is held twice, at byte 28 of the file header and at byte 32 of the
    // end-of-file record. Both are cleared so that the two still agree.
    empty.Put32(28, 0);
    empty.Put32(empty.eofOffset + 32, 0);
    dir.Add("empty", empty.bytes);
    WriteLargeEvt(dir.PathOf("machine-life"), 60, 7);
}

// A Windows 10 day: a Fast Startup boot, a logon, a shutdown asked for, the hibernation.
Bytes EvtxDayOfUse() {
    // Used as the logon's UserSid value and as the SID of the 1074 record, so that the logon and
    // the shutdown request belong to one account.
    const std::string user = "S-1-5-21-7-1001";
    // Record numbers 4 to 9 rise with the times. The reader goes by number, newest first, so an
    // entry put in between needs the later ones renumbered.
    return BuildEvtx(EvtxChunksOf({
        {"Microsoft-Windows-Kernel-Power",
         42,
         4,
         kDay - 60,
         "",
         {{"TargetState", "6"}, {"EffectiveState", "5"}}},
        {"Microsoft-Windows-Kernel-Boot", 27, 5, kDay, "", {{"BootType", "1"}}},
        {"EventLog", 6005, 6, kDay + 1, "", {}},
        {"Microsoft-Windows-Winlogon",
         7001,
         7,
         kDay + 2,
         "S-1-5-18",
         {{"TSId", "1"}, {"UserSid", user}}},
        {"User32",
         1074,
         8,
         kDay + 3600,
         user,
         {{"", "C:\\Windows\\explorer.exe"},
          {"", "PC"},
          {"", ""},
          {"", "0x500ff"},
          {"", "shutdown"},
          {"", ""},
          {"", "PC\\user"}}},
        {"EventLog", 6006, 9, kDay + 3601, "", {}},
    }));
}

// Real .evtx logs are added by scripts/fuzz.sh; these are the shapes no real log has.
void EvtxSeeds(const SeedDir& dir) {
    // The explicit length keeps the closing zero as the eighth byte. Built from the literal alone,
    // the string would stop at seven.
    dir.Add("signature-only", Text(std::string("ElfFile\0", 8)));
    Bytes zeros(4096, 0);
    // Seven letters and the literal's own terminator make the eight bytes. The rest of the
    // 4096-byte header block stays zero.
    std::copy_n("ElfFile", 8, zeros.begin());
    dir.Add("header-of-zeros", zeros);
    dir.Add("day-of-use", EvtxDayOfUse());
    dir.Add("three-chunks", BuildEvtx(ThreeChunks()));
    dir.Add("stale-header", BuildEvtx(ThreeChunks(), 1));
    std::vector<Bytes> repeated = ThreeChunks();
    // The second chunk again, after the third: its record numbers come twice and out of order in
    // the file, while the target demands numbers that never rise. push_back may take an element of
    // the same vector, even when it has to reallocate.
    repeated.push_back(repeated[1]);
    dir.Add("repeated-chunk", BuildEvtx(repeated));
    EvtxChunkWriter deep;
    deep.AddRecord(1, kDay, [](EvtxBinaryXmlWriter& xml) { PlainEvent(xml, 1, 1100); });
    dir.Add("deep-elements", BuildEvtx({deep.Finish()}));
    dir.Add("deep-values", BuildEvtx({NestedValues(1, 100)}));
    dir.Add("reused-template", BuildEvtx({NestedValues(1000, 5)}));
    dir.Add("deep-template-reused", BuildEvtx({NestedValues(1, 32, 1100)}));
    // Memory bombs the reader bounds, for the fuzzer to vary: a string array repeated by many
    // elements, a cached template fanned out, events that keep more than a chunk may, and
    // template definitions overlapping one another.
    dir.Add("string-array-bomb", BuildEvtx({StringArrayBomb(1800, 16384)}));
    dir.Add("fan-out-bomb", BuildEvtx({FanOutBomb(8000, 4, 8000)}));
    dir.Add("kept-bomb", BuildEvtx({StringArrayBomb(100, 144, 6)}));
    dir.Add("overlapping-templates", BuildEvtx({OverlappingTemplates()}));
    // The top of the number range: one more than the newest would wrap to 0. The target starts its
    // comparison at UINT64_MAX, so the newest record still passes.
    dir.Add("last-record-numbers",
            BuildEvtx(EvtxChunksOf({{"EventLog", 6005, UINT64_MAX - 1, kDay},
                                    {"EventLog", 6006, UINT64_MAX, kDay + 60}})));
}

// The input of fuzz_version_macro: the version's length, the version, then the text.
Bytes VersionInput(const std::string& version, const std::string& text) {
    // The length is a single byte, so a version may have at most 255. "4.0.2" gives the byte 5,
    // its five characters, then the text, and the target splits them at 1 + 5.
    return Text(static_cast<char>(version.size()) + version + text);
}

void VersionSeeds(const SeedDir& dir) {
    dir.Add("about", VersionInput("4.0.2", "Vantor $V$ (build $v$)"));
    // "版本" in code page 936, whose trail bytes look like ASCII, then the macro.
    dir.Add("cp936", VersionInput("4.0", "\xb0\xe6\xb1\xbe $V$ \x81$V$"));
    // Neighbouring macros share a dollar sign here: "$V$" can be found at 0, at 2 and, in lower
    // case, at 4. The last "$V" has no closing sign.
    dir.Add("overlap", VersionInput("x", "$V$V$v$$V"));
}

// Raw bytes with nothing before them, since fuzz_text_encoding takes its whole input as the text.
// It reads the same bytes both as code page 936 and as UTF-8, so each seed exercises both
// directions.
void TextSeeds(const SeedDir& dir) {
    dir.Add("program-texts", Text("\xd5\xfd\xb3\xa3,\xd4\xcb\xd0\xd0\xd6\xd0... 9 \xca\xb1"));
    dir.Add("private-use", Text("\xaa\xa1\xfe\xfe\xa1\x40\xa2\xab\x80\x81\x40"));
    dir.Add("invalid", Text("a\xff\xc6\x7f\x81\x30\x81\x30\xc6"));
    dir.Add("utf8-name", Text("\xe5\xbc\xa0\xe4\xbc\x9f\xed\xa0\x80\xf0\x9f\x98"));
}

// A successful read that reports exactly as many bytes as it carries and no error.
Reply Succeeds(const Bytes& record) {
    return {true, 0, static_cast<uint32_t>(record.size()), 0, record};
}
// A failed read carries no bytes. The size needed matters for error 122, Windows' answer to a
// buffer that is too small, and stays 0 for the others.
Reply FailsWith(uint32_t error, uint32_t needed = 0) { return {false, error, 0, needed, {}}; }

/// A problem as fuzz_problem_texts reads it: its code, its numbers, its name.
Bytes ProblemInput(ProblemCode code, const std::vector<uint64_t>& numbers,
                   const std::string& name) {
    // Must match how fuzz_problem_texts takes its input apart: the code low byte first, the count,
    // then each number in 8 bytes. The target takes the count modulo 5, so more than four numbers
    // would not come back as given: a count of 5 reads as 0, and the numbers would land in the
    // name.
    Bytes bytes = {static_cast<uint8_t>(code),
                   static_cast<uint8_t>(static_cast<uint16_t>(code) >> 8),
                   static_cast<uint8_t>(numbers.size())};
    for (const uint64_t number : numbers) {
        // Low byte first, so 9999 (0x270F) becomes 0F 27 and six zeros. The target copies the 8
        // bytes straight into an integer, which gives the same number on a little-endian machine.
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
    }
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

void ProblemSeeds(const SeedDir& dir) {
    dir.Add("cannot-open", ProblemInput(ProblemCode::CannotOpen, {ENOENT}, ""));
    dir.Add("unknown-error", ProblemInput(ProblemCode::JournalCannotRead, {9999}, ""));
    dir.Add("hex-offsets",
            ProblemInput(ProblemCode::EvtRecordCutShort, {0x161000, 0x20000, 0x1000000}, ""));
    dir.Add("sqlite", ProblemInput(ProblemCode::WtmpdbDamaged, {4000, 267}, ""));
    // The name holds characters outside ASCII and a "{0}" that looks like a placeholder, with no
    // number to fill it.
    dir.Add("channel",
            ProblemInput(ProblemCode::OtherChannel, {}, "Microsoft-Windows-\xe5\xbc\xa0{0}"));
    dir.Add("too-few-numbers", ProblemInput(ProblemCode::EvtLengthMismatch, {1}, ""));
}

void SystemLogSeeds(const SeedDir& dir) {
    const Bytes boot = EventRecordBytes(6005, kDay);
    const Bytes service = EventRecordBytes(7035, kDay - 60, kUserSid);
    const Bytes system = EventRecordBytes(7035, kDay - 120, kSystemSid);
    // The first read is refused with the size it needs, and the next reply is the record of just
    // that size, as for a caller that grows its buffer and asks again. Error 38 is Windows' end of
    // file, here the end of the log.
    const std::vector<Reply> grows = {FailsWith(122, static_cast<uint32_t>(service.size())),
                                      Succeeds(service), Succeeds(boot), FailsWith(38)};
    dir.Add("grows-then-reads", EncodeReplies(grows));
    // No failure closes this list: once the replies run out, the scripted log reports its end by
    // itself.
    const std::vector<Reply> services = {Succeeds(system), Succeeds(service), Succeeds(boot)};
    dir.Add("services", EncodeReplies(services));
    // Error 1503 is what Windows returns when the log file changed between two reads, here after
    // one record was already given.
    const std::vector<Reply> cleared = {Succeeds(boot), FailsWith(1503)};
    dir.Add("log-cleared", EncodeReplies(cleared));
    // The second refusal asks for less than the first, so a buffer grown to 100 bytes is told that
    // 60 are needed: an answer that must not keep a reader asking for ever.
    const std::vector<Reply> shrinks = {FailsWith(122, 100), FailsWith(122, 60)};
    dir.Add("need-shrinks", EncodeReplies(shrinks));
    // Windows 10 with Fast Startup: a logon, its boot, the hibernation before it.
    const std::vector<Reply> fastStartup = {
        Succeeds(ProviderRecordBytes(7001, kDay + 2, "Microsoft-Windows-Winlogon",
                                     {"1", "S-1-5-21-1-2-3-1001"}, kSystemSid)),
        Succeeds(ProviderRecordBytes(27, kDay, "Microsoft-Windows-Kernel-Boot", {"1", ""})),
        Succeeds(ProviderRecordBytes(42, kDay - 60, "Microsoft-Windows-Kernel-Power",
                                     {"6", "5", "4", "0", "19"}))};
    dir.Add("fast-startup", EncodeReplies(fastStartup));
}

// The extensions serve only to tell the seeds apart. The target copies any input to "fuzz.log", so
// the name gives no hint of the format.
void ReportSeeds(const SeedDir& dir) {
    dir.Add("day-of-use.wtmp", EncodeWtmp(DayOfUse()));
    dir.Add("partial.wtmp", EncodeWtmp(DayOfUse(), 10));
    dir.Add("day-of-use.evt", BuildEvt(EvtDayOfUse()).bytes);
    dir.Add("wrapped.evt",
            BuildEvt(EvtDayOfUse(), {.maxSize = 0x800, .oldestOffset = 0x600}).bytes);
    // 64 bytes in all: the 8-byte signature and 56 zeros, far short of a 4096-byte header block.
    dir.Add("evtx-head", Text(std::string("ElfFile\0", 8) + std::string(56, '\0')));
    dir.Add("day-of-use.evtx", EvtxDayOfUse());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vantor_fuzz_seeds DIR\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The first failure ends the run with status 1. Seeds written before it stay in DIR, so the
    // folder may then be incomplete. Wrong usage gives 2.
    try {
        // Each name becomes the folder of the target it feeds, and each function writes in the
        // input layout that target reads, so a change to a target's layout needs its function
        // changed too.
        EventRecordSeeds(SeedDir(root, "fuzz_event_record"));
        WtmpSeeds(SeedDir(root, "fuzz_wtmp_source"));
        WtmpdbSeeds(SeedDir(root, "fuzz_wtmpdb_source"));
        // Adds to the folder the line above has filled, which works because the seed names differ.
        WtmpdbUnusualSeeds(SeedDir(root, "fuzz_wtmpdb_source"));
        JournalSeeds(SeedDir(root, "fuzz_journal_source"));
        EvtSeeds(SeedDir(root, "fuzz_evt_file_source"));
        EvtxSeeds(SeedDir(root, "fuzz_evtx_file_source"));
        VersionSeeds(SeedDir(root, "fuzz_version_macro"));
        TextSeeds(SeedDir(root, "fuzz_text_encoding"));
        ProblemSeeds(SeedDir(root, "fuzz_problem_texts"));
        SystemLogSeeds(SeedDir(root, "fuzz_system_log_source"));
        ReportSeeds(SeedDir(root, "fuzz_report_json"));
    } catch (const std::exception& e) {
        std::cerr << "vantor_fuzz_seeds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
