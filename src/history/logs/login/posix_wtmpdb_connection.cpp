#include "history/logs/login/posix_wtmpdb_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Long enough for wtmpdb's writer to finish a login, short enough not to hang on a locked file.
constexpr int kBusyTimeoutMs = 2000;
// SQLite asks whether to go on after every so many steps.
constexpr int kStepsPerCheck = 1000;

// Far above what wtmpdb writes (a row of a few names and times, a schema of one table), far
// below what would take much memory or time.
constexpr struct {
    int id;
    int value;
} kLimits[] = {
    {SQLITE_LIMIT_LENGTH, 1 << 20},  // a value, a row, a statement of the schema
    {SQLITE_LIMIT_SQL_LENGTH, 1 << 20}, {SQLITE_LIMIT_COLUMN, 100},
    {SQLITE_LIMIT_EXPR_DEPTH, 100},     {SQLITE_LIMIT_COMPOUND_SELECT, 4},
    {SQLITE_LIMIT_VDBE_OP, 25000},      {SQLITE_LIMIT_FUNCTION_ARG, 8},
    {SQLITE_LIMIT_ATTACHED, 0},         {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 64},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 8},  {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

/// The bytes of the file at path, 0 when there is none.
uint64_t FileBytes(const std::string& path) {
    std::error_code error;
    const uint64_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : bytes;
}

}  // namespace

void WtmpdbConnection::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

WtmpdbConnection::WtmpdbConnection(std::string path, SqliteWorkBound bound)
    : path_(std::move(path)) {
    const uint64_t bytes = FileBytes(path_) + FileBytes(path_ + "-wal");
    stepsAllowed_ = std::max(bound.leastSteps, bytes * bound.stepsPerFileByte);
}

WtmpdbConnection::~WtmpdbConnection() { sqlite3_close(db_); }

int WtmpdbConnection::CountSteps(void* connection) {
    auto* self = static_cast<WtmpdbConnection*>(connection);
    self->stepsTaken_ += kStepsPerCheck;
    return self->stepsTaken_ > self->stepsAllowed_ ? 1 : 0;
}

bool WtmpdbConnection::Open(ReadProblem& problem) {
    // One thread uses a connection: SQLite need not lock it at every column read.
    if (const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK) {
        problem = Problem(ProblemCode::SqliteCannotOpen, rc);
        return false;
    }
    // A made-up file may carry views, triggers and functions in its schema: none of it runs.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    // A file cut short is refused whole unless the schema is writable; nothing can be written
    // through a read-only connection, and its rows are read up to the cut.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    for (const auto& limit : kLimits) sqlite3_limit(db_, limit.id, limit.value);
    sqlite3_progress_handler(db_, kStepsPerCheck, &WtmpdbConnection::CountSteps, this);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

WtmpdbConnection::Statement WtmpdbConnection::Prepare(const char* sql, ProblemCode unfit,
                                                      ReadProblem& problem) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        problem = Problem(rc == SQLITE_ERROR ? unfit : ProblemCode::NotWtmpdb, rc);
        return nullptr;
    }
    return Statement(raw);
}

ReadProblem WtmpdbConnection::Problem(ProblemCode code, int rc, uint64_t events) const {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {ProblemCode::WtmpdbLocked, {}, {}, path_};
        case SQLITE_INTERRUPT:
            return {ProblemCode::WtmpdbTooMuchWork, {events, stepsAllowed_}, {}, path_};
        default:
            break;
    }
    if (code == ProblemCode::WtmpdbDamaged) {
        return {code, {events, static_cast<uint64_t>(rc)}, {}, path_};
    }
    return {code, {static_cast<uint64_t>(rc)}, {}, path_};
}
