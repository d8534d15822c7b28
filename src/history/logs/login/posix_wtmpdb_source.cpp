#include "history/logs/login/posix_wtmpdb_source.h"

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <utility>

#include "history/event_codes.h"
#include "history/logs/login/posix_wtmpdb_schema.h"

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: the file's first 16 bytes
// The last microsecond an event's unsigned 32-bit seconds hold (2106-02-07).
constexpr uint64_t kLastMicros = (uint64_t{1} << 32) * 1000000 - 1;

// The columns of the query, in its order.
enum Column { kId, kType, kUser, kLogin, kLogout, kTty, kRemoteHost };

/// True when column holds a value of type, or NULL where nullable.
bool Holds(sqlite3_stmt* row, int column, int type, bool nullable) {
    const int held = sqlite3_column_type(row, column);
    return held == type || (nullable && held == SQLITE_NULL);
}

/// A time column in microseconds into micros (nothing for NULL); false for a value that is no
/// time an event keeps: of another type, before 1970 or past the unsigned 32-bit seconds.
bool ReadTime(sqlite3_stmt* row, int column, std::optional<uint64_t>& micros) {
    micros.reset();
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return true;
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return false;
    const int64_t value = sqlite3_column_int64(row, column);
    if (value < 0 || static_cast<uint64_t>(value) > kLastMicros) return false;
    micros = static_cast<uint64_t>(value);
    return true;
}

std::string TextColumn(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace

WtmpdbSource::WtmpdbSource(std::string path, SqliteWorkBound bound)
    : path_(std::move(path)), bound_(bound) {}

bool WtmpdbSource::HasSqliteHeader(std::span<const uint8_t> head) {
    return head.size() >= sizeof kSqliteHeader &&
           std::memcmp(head.data(), kSqliteHeader, sizeof kSqliteHeader) == 0;
}

bool WtmpdbSource::HoldsWtmpTable(const std::string& path, ReadProblem& problem) {
    WtmpdbConnection db(path, SqliteWorkBound{});
    return db.Open(problem) && CheckWtmpTable(db, problem);
}

bool WtmpdbSource::AddRow(sqlite3_stmt* row) {
    if (!Holds(row, kType, SQLITE_INTEGER, false)) return false;
    const int64_t type = sqlite3_column_int64(row, kType);
    if (type != kBootTime && type != kUserProcess) return true;
    std::optional<uint64_t> login, logout;
    if (!Holds(row, kUser, SQLITE_TEXT, false) || !Holds(row, kTty, SQLITE_TEXT, true) ||
        !Holds(row, kRemoteHost, SQLITE_TEXT, true) || !ReadTime(row, kLogin, login) || !login ||
        !ReadTime(row, kLogout, logout)) {
        return false;
    }
    const int64_t id = sqlite3_column_int64(row, kId);
    const std::string user = TextColumn(row, kUser);
    if (type == kUserProcess) {
        const LoginPlace place{TextColumn(row, kTty), TextColumn(row, kRemoteHost), {}};
        Add(kServiceControlEvent, *login, id, user, place);
        if (logout) Add(event_codes::kLoginLogLogout, *logout, id, std::nullopt, place);
        return true;
    }
    Add(kBootEvent, *login, id, user);
    if (logout) Add(kShutdownEvent, *logout, id, user);
    return true;
}

bool WtmpdbSource::Gather(ReadProblem& problem, ReadProblems& damage) {
    WtmpdbConnection db(path_, bound_);
    if (!db.Open(problem) || !CheckWtmpTable(db, problem)) return false;
    const WtmpdbConnection::Statement rows =
        db.Prepare("SELECT ID, Type, User, Login, Logout, TTY, RemoteHost FROM wtmp NOT INDEXED",
                   ProblemCode::WtmpdbColumnsMissing, problem);
    if (!rows) return false;

    uint64_t unusable = 0;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (!AddRow(rows.get())) ++unusable;
    }
    if (rc != SQLITE_DONE)
        damage.push_back(db.Problem(ProblemCode::WtmpdbDamaged, rc, EventCount()));
    if (unusable > 0) damage.push_back({ProblemCode::WtmpdbRowsUnusable, {unusable}, {}, path_});
    return true;
}
