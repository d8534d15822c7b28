#include "history/logs/login/posix_wtmpdb_source.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "history/event_codes.h"

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: the file's first 16 bytes
// Long enough for wtmpdb's writer to finish a login, short enough not to hang on a locked file.
constexpr int kBusyTimeoutMs = 2000;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// The problem of code with the SQLite result rc, about the file at path.
ReadProblem SqliteProblem(ProblemCode code, int rc, const std::string& path) {
    return {code, {static_cast<uint64_t>(rc)}, {}, path};
}

/// Opens path read-only, with nothing of the file's own schema trusted to run; null with
/// problem set when it cannot.
Database OpenReadOnly(const std::string& path, ReadProblem& problem) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        problem = SqliteProblem(ProblemCode::SqliteCannotOpen, rc, path);
        return nullptr;
    }
    // A made-up file may carry views, triggers and functions in its schema: none of it runs.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A file cut short is refused whole unless the schema is writable; nothing can be written
    // through a read-only connection, and its rows are read up to the cut.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

/// The statement of sql; null with problem NotWtmpdb when it cannot be prepared, or
/// unfit where the database has no columns sql reads (SQLITE_ERROR).
Statement Prepare(sqlite3* db, const char* sql, ProblemCode unfit, const std::string& path,
                  ReadProblem& problem) {
    sqlite3_stmt* raw = nullptr;
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
        problem = SqliteProblem(rc == SQLITE_ERROR ? unfit : ProblemCode::NotWtmpdb, rc, path);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

/// True when the database has a table (not a view) named wtmp; false with problem set.
bool HasWtmpTable(sqlite3* db, const std::string& path, ReadProblem& problem) {
    const Statement query = Prepare(db, "SELECT type FROM sqlite_schema WHERE name = 'wtmp'",
                                    ProblemCode::NotWtmpdb, path, problem);
    if (!query) return false;
    const int rc = sqlite3_step(query.get());
    if (rc == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        if (type != nullptr && std::strcmp(type, "table") == 0) return true;
        problem = {ProblemCode::WtmpdbWtmpNotTable, {}, {}, path};
        return false;
    }
    problem = rc == SQLITE_DONE ? ReadProblem{ProblemCode::WtmpdbNoWtmpTable, {}, {}, path}
                                : SqliteProblem(ProblemCode::NotWtmpdb, rc, path);
    return false;
}

/// A time column in microseconds; nothing for NULL, text or a time before 1970.
std::optional<uint64_t> TimeColumn(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    const int64_t micros = sqlite3_column_int64(row, column);
    if (micros < 0) return std::nullopt;
    return static_cast<uint64_t>(micros);
}

std::string TextColumn(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace

WtmpdbSource::WtmpdbSource(std::string path) : path_(std::move(path)) {}

bool WtmpdbSource::HasSqliteHeader(std::span<const uint8_t> head) {
    return head.size() >= sizeof kSqliteHeader &&
           std::memcmp(head.data(), kSqliteHeader, sizeof kSqliteHeader) == 0;
}

bool WtmpdbSource::HoldsWtmpTable(const std::string& path, ReadProblem& problem) {
    const Database db = OpenReadOnly(path, problem);
    return db && HasWtmpTable(db.get(), path, problem);
}

bool WtmpdbSource::Gather(ReadProblem& problem, ReadProblems& damage) {
    const Database db = OpenReadOnly(path_, problem);
    if (!db || !HasWtmpTable(db.get(), path_, problem)) return false;
    const Statement rows =
        Prepare(db.get(), "SELECT ID, Type, User, Login, Logout, TTY, RemoteHost FROM wtmp",
                ProblemCode::WtmpdbColumnsMissing, path_, problem);
    if (!rows) return false;

    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const int64_t type = sqlite3_column_int64(rows.get(), 1);
        if (type != kBootTime && type != kUserProcess) continue;
        const int64_t id = sqlite3_column_int64(rows.get(), 0);
        const std::string user = TextColumn(rows.get(), 2);
        if (const auto login = TimeColumn(rows.get(), 3)) {
            if (type == kBootTime) {
                Add(kBootEvent, *login, id, user);
            } else {
                Add(kServiceControlEvent, *login, id, user,
                    {TextColumn(rows.get(), 5), TextColumn(rows.get(), 6)});
            }
        }
        if (type != kBootTime) continue;
        if (const auto logout = TimeColumn(rows.get(), 4)) Add(kShutdownEvent, *logout, id, user);
    }
    if (rc != SQLITE_DONE) {
        damage = {
            {ProblemCode::WtmpdbDamaged, {EventCount(), static_cast<uint64_t>(rc)}, {}, path_}};
    }
    return true;
}
