#include "support/posix_wtmpdb_writer.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

constexpr int64_t kMicros = 1000000;

// wtmpdb's table as its library creates it.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT NOT NULL, "
    "Login INTEGER, Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT) STRICT;";

class NewDatabase {
  public:
    explicit NewDatabase(const std::string& path) {
        // An old file would keep its rows, as the table is only created if it does not exist, and
        // new IDs would then not start at 1.
        std::filesystem::remove(path);
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Fail("open");
    }
    ~NewDatabase() { sqlite3_close(db_); }
    NewDatabase(const NewDatabase&) = delete;
    NewDatabase& operator=(const NewDatabase&) = delete;

    void Run(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    sqlite3* get() const { return db_; }
    [[noreturn]] void Fail(const std::string& what) const {
        // sqlite3_errmsg tells of the latest call on this connection, so Fail has to come right
        // after the one that failed.
        throw std::runtime_error("sqlite: " + what + ": " + sqlite3_errmsg(db_));
    }

  private:
    sqlite3* db_ = nullptr;
};

// An empty time becomes NULL, which keeps "no logout" apart from a logout at 0.
void BindTime(NewDatabase& db, sqlite3_stmt* insert, int column, std::optional<int64_t> micros) {
    const int rc =
        micros ? sqlite3_bind_int64(insert, column, *micros) : sqlite3_bind_null(insert, column);
    if (rc != SQLITE_OK) db.Fail("bind");
}

}  // namespace

WtmpdbRow BootRow(uint32_t boot, std::optional<uint32_t> shutdown) {
    // kMicros is 64 bits wide, so the product is too: 1709856000 becomes 1709856000000000 without
    // wrapping.
    WtmpdbRow row{wtmpdb_type::kBootTime, "reboot", boot * kMicros, std::nullopt, "~"};
    if (shutdown) row.logout = *shutdown * kMicros;
    return row;
}

WtmpdbRow UserRow(std::string user, std::string tty, uint32_t login,
                  std::optional<uint32_t> logout) {
    WtmpdbRow row{wtmpdb_type::kUserProcess, std::move(user), login * kMicros, std::nullopt,
                  std::move(tty)};
    if (logout) row.logout = *logout * kMicros;
    return row;
}

void WriteWtmpdb(const std::string& path, const std::vector<WtmpdbRow>& rows) {
    NewDatabase db(path);
    db.Run(kCreateTable);
    // One transaction for all rows spares a commit per insert, and nothing is kept unless COMMIT
    // is reached.
    db.Run("BEGIN");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(
            db.get(),
            "INSERT INTO wtmp (Type, User, Login, Logout, TTY, RemoteHost) VALUES (?,?,?,?,?,?)",
            -1, &insert, nullptr) != SQLITE_OK) {
        db.Fail("prepare");
    }
    for (const WtmpdbRow& row : rows) {
        sqlite3_bind_int64(insert, 1, row.type);
        // SQLITE_TRANSIENT makes SQLite copy the text. An empty string is stored as empty text,
        // not as NULL.
        sqlite3_bind_text(insert, 2, row.user.data(), static_cast<int>(row.user.size()),
                          SQLITE_TRANSIENT);
        BindTime(db, insert, 3, row.login);
        BindTime(db, insert, 4, row.logout);
        sqlite3_bind_text(insert, 5, row.tty.data(), static_cast<int>(row.tty.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, row.host.data(), static_cast<int>(row.host.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            // Finalized before Fail throws, because sqlite3_close refuses to close a connection
            // that still has a statement.
            sqlite3_finalize(insert);
            db.Fail("insert");
        }
        // A statement that has been stepped must be reset before it takes new values; all six are
        // bound anew for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    db.Run("COMMIT");
}

void WriteSqlite(const std::string& path, const std::string& sql) {
    // sqlite3_exec runs several statements in turn when sql separates them by semicolons.
    NewDatabase db(path);
    db.Run(sql);
}

HeldSqliteLock::HeldSqliteLock(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: cannot lock " + path + ": " + reason);
    }
}

HeldSqliteLock::~HeldSqliteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}
