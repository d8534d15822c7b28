#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "history/logs/login/gathered_source.h"

/// The login database of wtmpdb (/var/lib/wtmpdb/wtmp.db), an SQLite file whose table wtmp
/// holds one row per boot and per login: ID, Type, User, Login, Logout, TTY, RemoteHost and
/// Service, the times in microseconds since 1970-01-01 UTC.
///
/// A boot row (Type 1) reads as event 6005 at its Login time and, when it has a Logout time,
/// a clean shutdown (6006) at that time; a user row (Type 3) as 7035 at its Login time. Other
/// rows, and times outside the unsigned 32-bit seconds, are skipped. The rows are not kept in
/// time order, so Open reads them all (with one read-only connection that is closed again, so
/// wtmpdb's writer waits for no more than that) and ReadOlder gives their events newest first.
class WtmpdbSource : public GatheredSource {
  public:
    /// wtmpdb's row types (include/wtmpdb.h of wtmpdb).
    static constexpr int64_t kBootTime = 1;
    static constexpr int64_t kUserProcess = 3;

    explicit WtmpdbSource(std::string path);

    /// True when the first bytes of a file start with SQLite's "SQLite format 3" header.
    static bool HasSqliteHeader(std::span<const uint8_t> head);
    /// True when the SQLite file at path has a table named wtmp; false otherwise with the
    /// reason in problem.
    static bool HoldsWtmpTable(const std::string& path, ReadProblem& problem);

    const char* Kind() const override { return "wtmpdb"; }

  protected:
    /// Reads the database read-only; false when it cannot be opened, is no database or has no
    /// wtmp table with wtmpdb's columns. One damaged further in gives the rows read before.
    bool Gather(ReadProblem& problem, ReadProblems& damage) override;

  private:
    std::string path_;
};
