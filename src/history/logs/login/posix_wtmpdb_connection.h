#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "history/logs/read_problem.h"

struct sqlite3;
struct sqlite3_stmt;

/// How much work SQLite may do for one wtmpdb file, in steps of its virtual machine: so many per
/// byte of the file (and its write-ahead log), never fewer than leastSteps. Reading a row takes
/// about a dozen steps and a row takes a dozen bytes or more, so a sound file of any size stays
/// far inside; only a file that makes SQLite loop or compute meets the bound.
struct SqliteWorkBound {
    uint64_t stepsPerFileByte = 64;
    uint64_t leastSteps = 1'000'000;
};

/// One read-only connection to a wtmpdb file that nothing vouches for: nothing of its schema
/// runs (no view, no trigger, no function of the file's), every value, statement and expression
/// SQLite reads is held to small limits, and its work to a SqliteWorkBound, past which SQLite
/// stops with SQLITE_INTERRUPT. A lock another program holds is waited for briefly.
class WtmpdbConnection {
  public:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    WtmpdbConnection(std::string path, SqliteWorkBound bound);
    WtmpdbConnection(const WtmpdbConnection&) = delete;
    WtmpdbConnection& operator=(const WtmpdbConnection&) = delete;
    ~WtmpdbConnection();

    /// Opens the file; false with problem SqliteCannotOpen when SQLite cannot.
    bool Open(ReadProblem& problem);
    /// sql prepared; null with problem: unfit where SQLite finds nothing of what sql names
    /// (SQLITE_ERROR), else as Problem gives NotWtmpdb.
    Statement Prepare(const char* sql, ProblemCode unfit, ReadProblem& problem);
    /// The problem of the SQLite result rc after events were read: WtmpdbLocked when another
    /// program held a lock past the wait, WtmpdbTooMuchWork past the bound, otherwise code with
    /// its numbers (WtmpdbDamaged: events and rc; any other: rc).
    ReadProblem Problem(ProblemCode code, int rc, uint64_t events = 0) const;

    /// Gives the next read its own SqliteWorkBound, for a file read in several reads.
    void StartRead() { stepsTaken_ = 0; }

    sqlite3* get() const { return db_; }
    const std::string& path() const { return path_; }

  private:
    static int CountSteps(void* connection);

    std::string path_;
    uint64_t stepsAllowed_;
    uint64_t stepsTaken_ = 0;
    sqlite3* db_ = nullptr;
};
