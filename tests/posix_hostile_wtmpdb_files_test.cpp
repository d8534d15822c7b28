// Damaged and made-up wtmpdb databases, read the way the program reads a file it is given:
// picked by OpenLogFile, scanned by ScanEventLog. Each must give the sessions of the rows read
// and say why reading stopped, or be refused with a reason; never crash. (Beside the hostile
// files of the other readers, but only off Windows, where SQLite is read.)
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "history/logs/log_file.h"
#include "history/scan/event_scan.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"

namespace {

constexpr uint32_t kT0 = 1333771200;     // 2012-04-07 04:00 UTC
constexpr std::size_t kPageSize = 4096;  // SQLite's default
constexpr int kBoots = 2000;             // some twenty pages of rows

// Gives the bytes of a sound database with one boot a day, each an hour long with a login one
// minute in. That makes 4000 rows but 2000 sessions, as a user row belongs to its boot's session.
std::vector<uint8_t> DatabaseOfBoots() {
    std::vector<WtmpdbRow> rows;
    for (int i = 0; i < kBoots; ++i) {
        const uint32_t boot = kT0 + static_cast<uint32_t>(i) * 86400;
        rows.push_back(BootRow(boot, boot + 3600));
        rows.push_back(UserRow("anna", "tty1", boot + 60));
    }
    ScratchFile file("boots.db");
    WriteWtmpdb(file.path(), rows);
    std::ifstream in(file.path(), std::ios::binary);
    // The result is filled before the locals are destroyed, so the bytes no longer depend on the
    // scratch file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stopped means opened but not read to the end; Refused means that no source was made or that it
// did not open.
enum class Ends { Complete, Stopped, Refused };

struct Scan {
    Ends ends = Ends::Refused;
    std::string reason;     ///< in English
    ReadProblems problems;  ///< the same as the reader gave it
    TSessionList history;
};

Scan ScanBytes(const std::vector<uint8_t>& bytes) {
    ScratchFile file("hostile.db");
    WriteBytes(file.path(), bytes);
    Scan scan;
    ReadProblem refused;
    auto source = OpenLogFile(file.path(), refused);
    if (!source) {
        scan.problems = {refused};
        scan.reason = EnglishText(refused);
        return scan;
    }
    const ScanOutcome outcome = ScanEventLog(*source, LocalTimeRule::Fixed(0), scan.history);
    scan.ends = !outcome.opened ? Ends::Refused : outcome.complete ? Ends::Complete : Ends::Stopped;
    scan.problems = outcome.problem;
    scan.reason = EnglishText(scan.problems);
    return scan;
}

// Works on its own copy, so whole stays intact for the next case. The pattern depends only on the
// position, which makes each run the same: byte 100 becomes 13107 mod 256 = 51. A range past the
// end is clipped.
std::vector<uint8_t> WithGarbage(std::vector<uint8_t> bytes, std::size_t from, std::size_t size) {
    for (std::size_t i = from; i < from + size && i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(HostileWtmpdbFile, GivesTheSessionsOfTheRowsReadOrARefusal) {
    const std::vector<uint8_t> whole = DatabaseOfBoots();
    const std::size_t pages = whole.size() / kPageSize;
    ASSERT_GT(pages, 10u);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        Ends ends;
        std::size_t fewestSessions, mostSessions;
        std::string reason;  ///< part of it; empty when complete
    } cases[] = {
        {"whole", whole, Ends::Complete, kBoots, kBoots, ""},
        {"last page garbage", WithGarbage(whole, (pages - 1) * kPageSize, kPageSize), Ends::Stopped,
         1, kBoots - 1, "the database is damaged"},
        {"a middle page garbage", WithGarbage(whole, pages / 2 * kPageSize, kPageSize),
         Ends::Stopped, 1, kBoots - 1, "the database is damaged"},
        {"cut to half its pages", Cut(whole, pages / 2 * kPageSize), Ends::Stopped, 1, kBoots - 1,
         "the database is damaged"},
        {"cut inside the header", Cut(whole, 60), Ends::Refused, 0, 0, "is no wtmpdb"},
        {"schema page garbage", WithGarbage(whole, 100, kPageSize - 100), Ends::Refused, 0, 0,
         "is no wtmpdb"},
        {"header only", Cut(whole, 100), Ends::Refused, 0, 0, "is no wtmpdb"},
    };
    ChineseByKind kinds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan scan = ScanBytes(c.bytes);
        EXPECT_TRUE(ReadsAsChinese(scan.problems));
        kinds.Add(scan.problems);
        EXPECT_EQ(scan.ends, c.ends) << scan.reason;
        if (c.reason.empty()) {
            EXPECT_EQ(scan.reason, "");
        } else {
            EXPECT_NE(scan.reason.find(c.reason), std::string::npos) << scan.reason;
        }
        EXPECT_GE(scan.history.count(), c.fewestSessions);
        EXPECT_LE(scan.history.count(), c.mostSessions);
    }
    EXPECT_TRUE(kinds.Distinct());
}

// A wtmp table with a column SQLite computes as it reads, each row of which asks for great work
// (of its own Type, so that SQLite cannot compute it once for all): read, these hundred rows would
// take a gigabyte each, or half a minute together; they are refused before any row.
TEST(HostileWtmpdbFile, AColumnThatWouldComputeIsRefusedBeforeAnyRow) {
    const struct {
        const char* name;
        const char* login;  ///< the Login column's expression
    } cases[] = {
        {"a gigabyte of text per row", "length(printf('%.*c', 1000000000 + Type, 'x'))"},
        {"a third of a second of work per row",
         "length(replace(replace(replace(replace(hex(zeroblob(2000000 + Type)), '0', '00'), '0', "
         "'00'), '0', '00'), '0', '00'))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written with a column of no work, then made to compute as another program could.
        std::string login = c.login;
        for (std::size_t at = 0; (at = login.find('\'', at)) != std::string::npos; at += 2) {
            login.insert(at, 1, '\'');
        }
        ScratchFile file("computed.db");
        WriteSqlite(file.path(),
                    "CREATE TABLE wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT NOT NULL, "
                    "Login INTEGER GENERATED ALWAYS AS (0), Logout INTEGER, TTY TEXT, RemoteHost "
                    "TEXT, Service TEXT) STRICT;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                    "INSERT INTO wtmp(Type, User) SELECT 3, 'anna' FROM n;"
                    "PRAGMA writable_schema = ON;"
                    "UPDATE sqlite_schema SET sql = replace(sql, 'AS (0)', 'AS (" +
                        login + ")') WHERE name = 'wtmp'");
        std::ifstream in(file.path(), std::ios::binary);
        const Scan scan =
            ScanBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        EXPECT_EQ(scan.ends, Ends::Refused);
        EXPECT_EQ(scan.reason,
                  "is no wtmpdb login database: its wtmp column Login is generated, "
                  "computed by an expression of the file as it is read");
    }
}

// A sound table without rows must end as Complete with no sessions, which keeps it apart from a
// refused file, whose count is 0 too.
TEST(HostileWtmpdbFile, AnEmptyTableIsALogWithoutSessions) {
    ScratchFile file("empty.db");
    WriteWtmpdb(file.path(), {});
    std::ifstream in(file.path(), std::ios::binary);
    const Scan scan =
        ScanBytes({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    EXPECT_EQ(scan.ends, Ends::Complete) << scan.reason;
    EXPECT_EQ(scan.history.count(), 0u);
}

}  // namespace
