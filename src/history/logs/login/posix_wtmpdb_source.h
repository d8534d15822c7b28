#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "history/logs/login/gathered_source.h"
#include "history/logs/login/posix_wtmpdb_connection.h"

/// The login database of wtmpdb (/var/lib/wtmpdb/wtmp.db), an SQLite file whose table wtmp
/// holds one row per boot and per login: ID, Type, User, Login, Logout, TTY, RemoteHost and
/// Service, the times in microseconds since 1970-01-01 UTC.
///
/// A boot row (Type 1) reads as event 6005 at its Login time and, when it has a Logout time,
/// a clean shutdown (6006) at that time; a user row (Type 3) as 7035 at its Login time and,
/// when it has a Logout time, a kLoginLogLogout on its TTY at that time. Rows of
/// other types are skipped. A boot or user row that holds what wtmpdb never writes (a value of
/// another type, no Login time, a time before 1970 or past the unsigned 32-bit seconds) is left
/// out and counted, and the count is told after the last event. The file is checked before any
/// row is read and SQLite's work is bounded (posix_wtmpdb_connection.h, posix_wtmpdb_schema.h).
/// The rows are not kept in time order and the table has no index of its times, so Open reads
/// every row once for a count of events by time span (and the rows it cannot use), and ReadOlder
/// gives the events newest first a page of spans at a time, each page one short read of its own
/// (wtmpdb's writer waits for no more than one page) of at most pageEvents events. Rows added
/// after Open are not read; a row changed meanwhile shows as each page reads it.
class WtmpdbSource : public GatheredSource {
  public:
    /// wtmpdb's row types (include/wtmpdb.h of wtmpdb).
    static constexpr int64_t kBootTime = 1;
    static constexpr int64_t kUserProcess = 3;

    /// Far more events than a log of a computer's years holds in one day, few enough for a page
    /// to stay in some megabytes.
    static constexpr std::size_t kPageEvents = 1 << 19;

    /// bound holds the work of each read: the count, and each page.
    explicit WtmpdbSource(std::string path, SqliteWorkBound bound = {},
                          std::size_t pageEvents = kPageEvents);
    ~WtmpdbSource() override;

    /// True when the first bytes of a file start with SQLite's "SQLite format 3" header.
    static bool HasSqliteHeader(std::span<const uint8_t> head);
    /// True when the SQLite file at path has a wtmp table as wtmpdb makes it (CheckWtmpTable);
    /// false otherwise with the reason in problem.
    static bool HoldsWtmpTable(const std::string& path, ReadProblem& problem);

    const char* Kind() const override { return "wtmpdb"; }

  protected:
    /// Opens the database read-only and counts its rows; false when it cannot be opened, is
    /// locked, is no database or has no wtmp table as wtmpdb makes it. One damaged further in,
    /// or one that asks too much work, gives the rows read before.
    bool Gather(ReadProblem& problem, ReadProblems& damage) override;
    bool GatherOlder(ReadProblems& damage) override;

  private:
    /// Reads every row once: the events of each span of time, the rows left out, the last row
    /// read. False when nothing can be read.
    bool CountRows(ReadProblem& problem);
    /// The next older spans of at most pageEvents events (or one span of more) into low_ and
    /// high_; false when none is left.
    bool NextSpans();
    /// Adds the events query gives with values bound; the rows read, or kFailed with the damage
    /// kept to tell.
    std::size_t ReadEvents(sqlite3_stmt* query, std::initializer_list<int64_t> values);
    static constexpr std::size_t kFailed = SIZE_MAX;
    /// Adds the event of rank (0 a boot, 1 a login, 2 a logout, 3 a shutdown) of row id.
    void AddEvent(int64_t rank, int64_t micros, int64_t id, const std::string& user,
                  const LoginPlace& place);
    /// Ends the reading with what Open found wrong, told after the last event.
    bool Finish(ReadProblems& damage);

    std::string path_;
    SqliteWorkBound bound_;
    std::size_t pageEvents_;
    std::unique_ptr<WtmpdbConnection> db_;
    WtmpdbConnection::Statement spans_;     ///< the events of spans in no order
    WtmpdbConnection::Statement spanPage_;  ///< a page of the events of spans, newest first
    std::vector<uint64_t> spanEvents_;      ///< events of each span of time, oldest first
    std::vector<int64_t> spanFirstRow_;     ///< the rowid of the first row of each span's events
    std::vector<int64_t> spanLastRow_;      ///< and of the last
    std::size_t spansLeft_ = 0;             ///< the spans below this one are still to be read
    int64_t lastRow_ = 0;                   ///< the rowid of the last row to read
    bool rowsLeft_ = false;                 ///< the file has rows to read
    bool countStopped_ = false;             ///< the count stopped before the last row
    bool inSpans_ = false;                  ///< low_ to high_ have events still to be read
    int64_t low_ = 0, high_ = 0;            ///< the times of the spans being read
    uint64_t spansCounted_ = 0;             ///< their events, as the count found them
    int64_t firstRow_ = 0;                  ///< the rowid of the first row of their events
    int64_t lastSpanRow_ = 0;               ///< and of the last
    /// Where the spans' next page starts: the sort key of the last event read of them.
    std::array<int64_t, 4> after_ = {};
    uint64_t eventsGiven_ = 0;
    ReadProblems found_;  ///< the damage and the rows left out, told at the end
};
