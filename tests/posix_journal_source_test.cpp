/*
 * Writes small journals with chosen entries, reads them back and checks which sessions come out.
 * Most tests go through ScanJournal, which runs the whole scan and hands back outcome and history;
 * two drive JournalSource by hand, calling Open before ReadOlder, to see the single records. Where
 * journalctl can answer the same question, its output is the second opinion on sleeps and boots.
 * Entries are written oldest first while sessions and records come back newest first, so expected
 * lists run opposite to the entries above them. The last test damages a large journal and asks
 * only for bounded results and a stated reason.
 */
#include "history/logs/login/posix_journal_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "history/logs/login/journal_log.h"
#include "history/scan/event_scan.h"
#include "history/time/date_time.h"
#include "support/history_expectations.h"
#include "support/posix_journal_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_dir.h"
#include "support/signed_in_totals.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDay0 = 1709856000;  // 2024-03-08 00:00 UTC
// A boot id is 32 hex digits. Entries that share one belong to the same boot, so these constants
// alone decide how the entries of a test are grouped.
const std::string kBoot1 = "0123456789abcdef0123456789abcdef";
const std::string kBoot2 = "fedcba9876543210fedcba9876543210";
const std::string kBoot3 = "00112233445566778899aabbccddeeff";

// Counts days from kDay0, so day 0 is 8 March: At(1, 8, 5) is 1709856000 + 86400 + 28800 + 300 =
// 1709971500, 08:05 UTC on 9 March.
uint32_t At(int day, int hour, int minute = 0) {
    return kDay0 + static_cast<uint32_t>(day * 86400 + hour * 3600 + minute * 60);
}
// The offset of 0 must match the Fixed(0) rule in ScanJournal; with another offset on either side,
// expected and scanned times would differ by it.
TDateTime T(int day, int hour, int minute = 0) { return EventTime(At(day, hour, minute), 0); }

struct Scan {
    ScanOutcome outcome;
    TSessionList history;
};

// The source is handed over unopened: the scan opens it and tells in outcome.opened whether that
// worked. The fixed rule keeps the results independent of the time zone of the computer running
// the tests.
Scan ScanJournal(const std::string& directory) {
    JournalSource source(directory);
    Scan scan;
    scan.outcome = ScanEventLog(source, LocalTimeRule::Fixed(0), scan.history);
    return scan;
}

TEST(JournalSource, GivesEachBootWithItsCleanEndAndUsers) {
    // A clean boot with two logins, one that crashed, one still running.
    const ScratchDir dir("journal");
    // The shutdown message comes at 17:59 but the expected end is 18:00, the boot's last entry.
    // The second boot has no shutdown message, so its end is expected as 0 although its last entry
    // is known to be at 12:00.
    WriteJournal(
        dir.Path("j"),
        {PlainEntry(kBoot1, At(1, 8), "Linux version 6.1"),
         LogindSessionStart(kBoot1, At(1, 8, 1), "alice"),
         LogindSessionStart(kBoot1, At(1, 9), "bob"), LogindShutdown(kBoot1, At(1, 17, 59)),
         PlainEntry(kBoot1, At(1, 18), "Journal stopped"),
         PlainEntry(kBoot2, At(2, 8), "Linux version 6.1"),
         LogindSessionStart(kBoot2, At(2, 8, 5), "carol"),
         PlainEntry(kBoot2, At(2, 12), "the last word before the power went"),
         PlainEntry(kBoot3, At(3, 8), "Linux version 6.1")});
    const Scan scan = ScanJournal(dir.Path("j"));
    EXPECT_TRUE(scan.outcome.opened && scan.outcome.complete) << EnglishText(scan.outcome.problem);
    // A boot that ended cleanly ends at its last entry, as journalctl --list-boots shows it.
    ExpectHistory(scan.history,
                  {{T(3, 8), 0, ""}, {T(2, 8), 0, "carol"}, {T(1, 8), T(1, 18), "alice"}});
}

// Each case spoils one field of both the login and the shutdown and leaves the rest as the reader
// wants it, so a pass shows that this field alone is enough to turn a message down.
TEST(JournalSource, CountsOnlyLogindsMessagesWrittenByRoot) {
    const struct {
        const char* name;
        std::string field, value;
    } cases[] = {
        {"another user's process", "_UID", "1000"},
        {"another program of root", "_COMM", "logger"},
        {"another message", "MESSAGE_ID", "d93fb3c9c24d451a97cea615ce59c00b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir("journal");
        WriteJournal(dir.Path("j"),
                     {PlainEntry(kBoot1, At(1, 8), "boot"),
                      With(LogindSessionStart(kBoot1, At(1, 9), "mallory"), c.field, c.value),
                      With(LogindShutdown(kBoot1, At(1, 18)), c.field, c.value)});
        const Scan scan = ScanJournal(dir.Path("j"));
        EXPECT_TRUE(scan.outcome.complete) << EnglishText(scan.outcome.problem);
        // The plain entry still makes the boot, but mallory is not its user and it has no end,
        // even though its last entry is at 18:00: without an accepted shutdown message, a last
        // entry is not a clean end.
        ExpectHistory(scan.history, {{T(1, 8), 0, ""}});
    }
}

// A folder that exists without journal files must fail to open just as a missing one does, but
// with its own reason, so that the two can be told apart.
TEST(JournalSource, SaysWhyItCannotOpen) {
    const ScratchDir dir("journal");
    fs::create_directories(dir.Path("empty"));
    const struct {
        const char* name;
        std::string directory;
        const char* reason;
    } cases[] = {
        {"missing folder", dir.Path("missing"), "cannot open the journal"},
        {"no journal files", dir.Path("empty"), "holds no journal entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan scan = ScanJournal(c.directory);
        EXPECT_FALSE(scan.outcome.opened);
        EXPECT_NE(EnglishText(scan.outcome.problem).find(c.reason), std::string::npos)
            << EnglishText(scan.outcome.problem);
        EXPECT_EQ(scan.history.count(), 0u);
    }
}

/// The output of a journalctl command line.
std::string Journalctl(const std::string& arguments) {
    // The line goes through the shell, so callers must quote what they put in arguments. Only
    // standard output is collected, and neither a failed start nor the exit status is reported:
    // the caller gets an empty or short string and has to check what it found in it.
    const std::string command = "journalctl --no-pager " + arguments;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // fread gives 0 both at the end and on an error, and appending by count keeps a partly
        // filled last buffer right.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

/// The times, in whole seconds and oldest first, of the entries of directory that journalctl
/// shows for match.
std::vector<uint32_t> JournalctlTimes(const std::string& directory, const std::string& match) {
    const std::string output = Journalctl("-o json -D '" + directory + "' " + match);
    // The pattern itself holds a parenthesis followed by a quote, which would end a plain raw
    // string early, hence the delimiter re. The regex needs a name because the iterators keep a
    // pointer to it.
    const std::regex stamp(R"re("__REALTIME_TIMESTAMP":"(\d+)")re");
    std::vector<uint32_t> times;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), stamp);
         it != std::sregex_iterator(); ++it) {
        // The stamp is in microseconds: 1709985600000000 becomes 1709985600, noon on day 1. The
        // division comes before the cast, since the full number does not fit in 32 bits.
        times.push_back(static_cast<uint32_t>(std::stoull((*it)[1]) / 1000000));
    }
    return times;
}

TEST(JournalSource, EachSleepEndsASessionAndEachReturnStartsOne) {
    // A laptop's day: suspended at noon, hibernated for the night, then each other kind once.
    // Alice stays logged in all along; bob logs in after noon and out before the night.
    const ScratchDir dir("journal");
    // Four sleeps cut the one boot into five sessions. Alice logs in once, so finding her in each
    // of them shows that open logins are carried over a sleep. Bob gets a session id of his own so
    // that his logout does not close hers.
    WriteJournal(
        dir.Path("j"),
        {PlainEntry(kBoot1, At(1, 8), "Linux version 6.1"),
         LogindSessionStart(kBoot1, At(1, 8, 1), "alice"), SleepStart(kBoot1, At(1, 12), "suspend"),
         SleepReturn(kBoot1, At(1, 13), "suspend"),
         With(LogindSessionStart(kBoot1, At(1, 13, 5), "bob"), "SESSION_ID", "2"),
         LogindSessionStop(kBoot1, At(1, 16), "bob", "2"),
         SleepStart(kBoot1, At(1, 17), "hibernate"), SleepReturn(kBoot1, At(2, 7), "hibernate"),
         SleepStart(kBoot1, At(2, 9), "hybrid-sleep"),
         SleepReturn(kBoot1, At(2, 10), "hybrid-sleep"),
         SleepStart(kBoot1, At(2, 12), "suspend-then-hibernate"),
         SleepReturn(kBoot1, At(2, 14), "suspend-then-hibernate"),
         LogindShutdown(kBoot1, At(2, 18)), PlainEntry(kBoot1, At(2, 18, 1), "Journal stopped")});
    const Scan scan = ScanJournal(dir.Path("j"));
    EXPECT_TRUE(scan.outcome.complete) << EnglishText(scan.outcome.problem);
    ExpectHistory(scan.history, {{T(2, 14), T(2, 18, 1), "alice"},
                                 {T(2, 10), T(2, 12), "alice"},
                                 {T(2, 7), T(2, 9), "alice"},
                                 {T(1, 13), T(1, 17), "alice"},
                                 {T(1, 8), T(1, 12), "alice"}});
    ASSERT_EQ(scan.history.count(), 5u);
    EXPECT_EQ(scan.history[2].Users.size(), 1u);  // bob had logged out before the night
    // Users stand in the order they came: alice was carried over from the morning, so bob, who
    // logged in at 13:05, is second.
    ASSERT_EQ(scan.history[3].Users.size(), 2u);
    EXPECT_EQ(scan.history[3].Users[1].name, "bob");
    // Newest first, like the history. Only the plain hibernate counts as Hibernate; hybrid-sleep,
    // which ends record 2, and suspend-then-hibernate, which ends record 1, count as Sleep.
    const SessionEnd ends[] = {SessionEnd::Shutdown, SessionEnd::Sleep, SessionEnd::Sleep,
                               SessionEnd::Hibernate, SessionEnd::Sleep};
    for (std::size_t i = 0; i < std::size(ends) && i < scan.history.count(); ++i) {
        EXPECT_EQ(scan.history[i].End, ends[i]) << "record " << i;
    }

    // The sessions are the stretches between the sleeps journalctl shows.
    const auto starts =
        JournalctlTimes(dir.Path("j"), "MESSAGE_ID=6bbd95ee977941e497c48be27c254128");
    const auto returns =
        JournalctlTimes(dir.Path("j"), "MESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14");
    // An empty answer from journalctl must fail here, or the loop below would pass without
    // comparing a single sleep.
    ASSERT_EQ(starts.size(), 4u);
    ASSERT_EQ(returns.size(), 4u);
    for (std::size_t i = 0; i < starts.size() && scan.history.count() == 5; ++i) {
        // The two lists run in opposite directions. Sleep 0, at noon on day 1, ends the oldest
        // session, history[4], and its return starts the next one, history[3]; sleep 3 ends
        // history[1] and its return starts history[0].
        EXPECT_EQ(scan.history[4 - i].ShutdownTime, EventTime(starts[i], 0)) << "sleep " << i;
        EXPECT_EQ(scan.history[3 - i].BootTime, EventTime(returns[i], 0)) << "return " << i;
    }
}

TEST(JournalSource, CountsEachUsersTimeFromSessionStartToEndOutsideItsSleeps) {
    // Alice from 8:05 to 10:05 and again from 8:30 to 9:45, bob from 9:00 to 9:30, asleep from
    // 9:10 to 9:20; carol never logged out.
    const ScratchDir dir("journal");
    // Alice's first login is closed by the stop for session "1", the id LogindSessionStart gives
    // when no other is set. Her second login lies wholly inside the first and must not add to her
    // time.
    WriteJournal(
        dir.Path("j"),
        {PlainEntry(kBoot1, At(1, 8), "Linux version 6.1"),
         LogindSessionStart(kBoot1, At(1, 8, 5), "alice"),
         With(LogindSessionStart(kBoot1, At(1, 8, 30), "alice"), "SESSION_ID", "3"),
         With(LogindSessionStart(kBoot1, At(1, 9), "bob"), "SESSION_ID", "2"),
         SleepStart(kBoot1, At(1, 9, 10), "suspend"), SleepReturn(kBoot1, At(1, 9, 20), "suspend"),
         LogindSessionStop(kBoot1, At(1, 9, 30), "bob", "2"),
         LogindSessionStop(kBoot1, At(1, 9, 45), "alice", "3"),
         LogindSessionStop(kBoot1, At(1, 10, 5), "alice", "1"),
         With(LogindSessionStart(kBoot1, At(1, 16), "carol"), "SESSION_ID", "4"),
         LogindShutdown(kBoot1, At(1, 18)), PlainEntry(kBoot1, At(1, 18), "Journal stopped")});
    Scan scan = ScanJournal(dir.Path("j"));
    EXPECT_TRUE(scan.outcome.complete) << EnglishText(scan.outcome.problem);
    // Alice has 8:05 to 10:05, 7200 seconds, less the 600 asleep: 6600. Bob has 1800 less the same
    // 600: 1200. Carol has no logout, so the shutdown at 18:00 closes her time: 7200.
    EXPECT_EQ(TotalsOf(scan.history).oneDay,
              (std::vector<std::string>{"alice 6600", "bob 1200", "carol 7200"}));
}

// Even systemd-logind running as root is no accepted sender of a sleep message. A refused pair
// must leave the boot whole: one session from 8:00, neither ended at 12:00 nor started again at
// 13:00.
TEST(JournalSource, CountsOnlySystemdSleepsMessagesWrittenByRoot) {
    const struct {
        const char* name;
        std::string field, value;
    } cases[] = {
        {"another user's process", "_UID", "1000"},
        {"another program of root", "_COMM", "systemd-logind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchDir dir("journal");
        WriteJournal(dir.Path("j"),
                     {PlainEntry(kBoot1, At(1, 8), "boot"),
                      With(SleepStart(kBoot1, At(1, 12), "suspend"), c.field, c.value),
                      With(SleepReturn(kBoot1, At(1, 13), "suspend"), c.field, c.value),
                      PlainEntry(kBoot1, At(1, 14), "later")});
        const Scan scan = ScanJournal(dir.Path("j"));
        EXPECT_TRUE(scan.outcome.complete) << EnglishText(scan.outcome.problem);
        ExpectHistory(scan.history, {{T(1, 8), 0, ""}});
    }
}

TEST(JournalSource, AUserBelongsToTheBootOfItsEntryWhateverTheClockSaid) {
    // The second boot's clock started a day ahead, and NTP set it back a few minutes in: its
    // first entry is a day newer than the rest of it, as journalctl --list-boots shows it.
    const ScratchDir dir("journal");
    // Carol's login at 18:10 on day 1 reads almost a day older than the start of her own boot.
    // Placed by time it would fall before that boot; the boot id on the entry is what keeps it
    // there.
    WriteJournal(
        dir.Path("j"),
        {PlainEntry(kBoot1, At(1, 8), "Linux version 6.1"),
         LogindSessionStart(kBoot1, At(1, 8, 5), "alice"), LogindShutdown(kBoot1, At(1, 17)),
         PlainEntry(kBoot1, At(1, 17, 1), "Journal stopped"),
         PlainEntry(kBoot2, At(2, 18), "Linux version 6.1"),
         LogindSessionStart(kBoot2, At(2, 18, 2), "bob"),
         PlainEntry(kBoot2, At(1, 18, 3), "Time has been changed"),
         LogindSessionStart(kBoot2, At(1, 18, 10), "carol"),
         SleepStart(kBoot2, At(1, 19), "suspend"), SleepReturn(kBoot2, At(1, 20), "suspend"),
         LogindShutdown(kBoot2, At(1, 22)), PlainEntry(kBoot2, At(1, 22, 1), "Journal stopped")});
    const Scan scan = ScanJournal(dir.Path("j"));
    EXPECT_TRUE(scan.outcome.complete) << EnglishText(scan.outcome.problem);
    // The middle session reads as ending 23 hours before it began. That is expected: times are
    // kept as the entries give them, and sessions are ordered by the journal, not sorted by clock.
    ExpectHistory(scan.history, {{T(1, 20), T(1, 22, 1), "bob"},
                                 {T(2, 18), T(1, 19), "bob"},
                                 {T(1, 8), T(1, 17, 1), "alice"}});
    ASSERT_EQ(scan.history.count(), 3u);
    ASSERT_EQ(scan.history[1].Users.size(), 2u);
    EXPECT_EQ(scan.history[1].Users[1].name, "carol");
}

/// The first and last entry times, in seconds, of each boot journalctl --list-boots finds in
/// directory.
std::vector<std::pair<uint32_t, uint32_t>> JournalctlBoots(const std::string& directory) {
    const std::string output = Journalctl("-o json --list-boots -D '" + directory + "'");
    // These times are bare JSON numbers, unlike the quoted stamps above, and the two fields must
    // stand side by side in this order. Output of another shape matches nothing, which the caller
    // sees as a wrong number of boots.
    const std::regex boot(R"re("first_entry":(\d+),"last_entry":(\d+))re");
    std::vector<std::pair<uint32_t, uint32_t>> boots;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), boot);
         it != std::sregex_iterator(); ++it) {
        boots.emplace_back(std::stoull((*it)[1]) / 1000000, std::stoull((*it)[2]) / 1000000);
    }
    return boots;
}

TEST(JournalSource, FindsTheBootsJournalctlLists) {
    const ScratchDir dir("journal");
    std::vector<JournalEntry> entries;
    std::set<uint32_t> cleanEnds;
    for (int day = 0; day < 5; ++day) {
        // 31 letters and one digit make the 32 digits of a boot id, so day has to stay below 10.
        const std::string boot = std::string(31, 'b') + std::to_string(day);
        entries.push_back(PlainEntry(boot, At(day, 7, day), "boot"));
        entries.push_back(PlainEntry(boot, At(day, 12), "noon"));
        // Days 0, 2 and 4 end cleanly at 20:01; days 1 and 3 just stop at noon and must give no
        // shutdown record.
        if (day % 2 == 0) {
            entries.push_back(LogindShutdown(boot, At(day, 20)));
            entries.push_back(PlainEntry(boot, At(day, 20, 1), "Journal stopped"));
            cleanEnds.insert(At(day, 20, 1));
        }
    }
    WriteJournal(dir.Path("j"), entries);
    const auto listed = JournalctlBoots(dir.Path("j"));
    ASSERT_EQ(listed.size(), 5u);

    JournalSource source(dir.Path("j"));
    ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
    std::set<uint32_t> boots, shutdowns;
    LogEvent record;
    // The loop ends on whatever is not a record, a failure included; records lost that way show up
    // as missing times in the comparisons below.
    while (source.ReadOlder(record) == ReadStatus::Record) {
        (record.eventId == 6005 ? boots : shutdowns).insert(record.time);
    }
    std::set<uint32_t> firsts, lastsOfClean;
    for (const auto& [first, last] : listed) {
        firsts.insert(first);
        // journalctl lists a last entry for crashed boots too, so the noon ends of days 1 and 3
        // are dropped here. Comparing shutdowns with cleanEnds as well makes sure that none of the
        // three clean ends went missing from the list.
        if (cleanEnds.count(last) != 0) lastsOfClean.insert(last);
    }
    EXPECT_EQ(boots, firsts);
    EXPECT_EQ(shutdowns, lastsOfClean);
    EXPECT_EQ(shutdowns, cleanEnds);
}

// A journal belongs to the computer its newest entry names: a computer renamed since is
// named as it is now, in every record; a journal whose entries name none, to none.
TEST(JournalSource, EveryRecordNamesTheNewestEntrysHost) {
    const struct {
        const char* name;
        std::vector<std::string> hosts;  // of the entries, oldest first; "" for none
        std::string computer;
    } cases[] = {
        {"renamed", {"old-name", "old-name", "lab-01"}, "lab-01"},
        {"the newest names none", {"lab-01", "lab-01", ""}, ""},
        {"none named", {"", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<JournalEntry> entries = {PlainEntry(kBoot1, At(1, 8), "boot"),
                                             LogindShutdown(kBoot1, At(1, 17)),
                                             PlainEntry(kBoot2, At(2, 8), "boot")};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An empty name leaves the field out of the entry instead of writing it empty. The
            // second case then shows that a newest entry without a host is not filled in from
            // older ones.
            if (!c.hosts[i].empty()) entries[i] = With(entries[i], "_HOSTNAME", c.hosts[i]);
        }
        const ScratchDir dir("journal");
        WriteJournal(dir.Path("j"), entries);
        EXPECT_EQ(JournalComputer(dir.Path("j")), c.computer);
        JournalSource source(dir.Path("j"));
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        std::vector<std::string> computers;
        LogEvent record;
        while (source.ReadOlder(record) == ReadStatus::Record) computers.push_back(record.computer);
        // The three entries give three records: the second boot, the shutdown of the first and the
        // first boot. Comparing whole vectors checks their number along with the names.
        EXPECT_EQ(computers, std::vector<std::string>(3, c.computer));
    }
}

// Damaged journal files are libsystemd's to check; the reader must not crash on them and must
// either give sessions or say why it gives none.
TEST(HostileJournalFile, ACutOrDamagedFileNeverCrashes) {
    const ScratchDir dir("journal");
    std::vector<JournalEntry> entries;
    for (int day = 0; day < 200; ++day) {
        // 24 letters and 8 digits make a boot id of 32, different for each of the 200 days.
        const std::string boot = std::string(24, 'a') + std::to_string(10000000 + day);
        entries.push_back(PlainEntry(boot, At(day, 8), "boot"));
        entries.push_back(LogindSessionStart(boot, At(day, 9), "anna"));
        entries.push_back(LogindShutdown(boot, At(day, 18)));
    }
    WriteJournal(dir.Path("whole"), entries);
    const std::string whole = dir.Path("whole/system.journal");
    const auto size = fs::file_size(whole);
    // The undamaged file must give all 200 sessions; otherwise the limit checked on the damaged
    // copies would say nothing.
    ASSERT_EQ(ScanJournal(dir.Path("whole")).history.count(), 200u);

    const struct {
        const char* name;
        uintmax_t cutAt;      ///< 0: not cut
        uintmax_t garbageAt;  ///< 0: no garbage
    } cases[] = {
        {"cut inside the header", 100, 0},      {"cut in the middle", size / 2, 0},
        {"cut to a tenth", size / 10, 0},       {"garbage over the header", 0, 16},
        {"garbage in the middle", 0, size / 2}, {"garbage near the start of the data", 0, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.Path(c.name);
        fs::create_directories(folder);
        const std::string copy = folder + "/system.journal";
        fs::copy_file(whole, copy);
        if (c.cutAt != 0) fs::resize_file(copy, c.cutAt);
        // As 0 stands for no garbage, the header case starts at byte 16 and leaves the bytes
        // before it as they were.
        if (c.garbageAt != 0) {
            // Opening for both reading and writing keeps the rest of the file, where writing alone
            // would empty it. The stream closes at the end of this block, so the garbage is on
            // file before the scan starts.
            std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(c.garbageAt));
            for (int i = 0; i < 4096; ++i) file.put(static_cast<char>(i * 131 + 7));
        }
        const Scan scan = ScanJournal(folder);
        // How much survives is up to libsystemd, so no exact number is expected. Damage may lose
        // sessions but not invent them, and a scan that failed or stopped early has to give a
        // reason.
        EXPECT_LE(scan.history.count(), 200u);
        if (!scan.outcome.opened || !scan.outcome.complete) {
            EXPECT_FALSE(EnglishText(scan.outcome.problem).empty());
        }
    }
}

}  // namespace
