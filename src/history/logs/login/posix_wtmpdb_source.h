#pragma once

#include <cstdint>
#include <span>
#include <string>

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
/// The rows are not kept in time order, so Open reads them all (with one read-only connection
/// that is closed again, so wtmpdb's writer waits for no more than that) and ReadOlder gives
/// their events newest first.
class WtmpdbSource : public GatheredSource {
  public:
    /// wtmpdb's row types (include/wtmpdb.h of wtmpdb).
    static constexpr int64_t kBootTime = 1;
    static constexpr int64_t kUserProcess = 3;

    explicit WtmpdbSource(std::string path, SqliteWorkBound bound = {});

    /// True when the first bytes of a file start with SQLite's "SQLite format 3" header.
    static bool HasSqliteHeader(std::span<const uint8_t> head);
    /// True when the SQLite file at path has a wtmp table as wtmpdb makes it (CheckWtmpTable);
    /// false otherwise with the reason in problem.
    static bool HoldsWtmpTable(const std::string& path, ReadProblem& problem);

    const char* Kind() const override { return "wtmpdb"; }

  protected:
    /// Reads the database read-only; false when it cannot be opened, is locked, is no database
    /// or has no wtmp table as wtmpdb makes it. One damaged further in, or one that asks too
    /// much work, gives the rows read before.
    bool Gather(ReadProblem& problem, ReadProblems& damage) override;

  private:
    /// Adds the events of one row; false when the row holds what wtmpdb never writes.
    bool AddRow(sqlite3_stmt* row);

    std::string path_;
    SqliteWorkBound bound_;
};
