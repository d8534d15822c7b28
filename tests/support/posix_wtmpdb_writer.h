#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The row types of wtmpdb's table (include/wtmpdb.h of wtmpdb).
namespace wtmpdb_type {
inline constexpr int64_t kEmpty = 0;
inline constexpr int64_t kBootTime = 1;
inline constexpr int64_t kRunLevel = 2;
inline constexpr int64_t kUserProcess = 3;
}  // namespace wtmpdb_type

/// One row of wtmpdb's wtmp table; times in microseconds since 1970, nothing for NULL.
struct WtmpdbRow {
    int64_t type = wtmpdb_type::kEmpty;
    std::string user;
    std::optional<int64_t> login;
    std::optional<int64_t> logout;
    std::string tty;
    std::string host;  ///< RemoteHost; empty for a login at the computer
};

/// The rows wtmpdb itself writes: a boot ("reboot" on "~") whose Logout is the clean shutdown,
/// if any, and a login with its logout, if any. Times in whole seconds.
WtmpdbRow BootRow(uint32_t boot, std::optional<uint32_t> shutdown = std::nullopt);
WtmpdbRow UserRow(std::string user, std::string tty, uint32_t login,
                  std::optional<uint32_t> logout = std::nullopt);

/// Writes a new database at path with wtmpdb's own table, written from its CREATE TABLE
/// statement, holding rows in this order (their IDs 1, 2, ...). Throws std::runtime_error when
/// SQLite fails.
void WriteWtmpdb(const std::string& path, const std::vector<WtmpdbRow>& rows);

/// Runs sql on a new database at path, for files that are SQLite but no wtmpdb.
void WriteSqlite(const std::string& path, const std::string& sql);

struct sqlite3;

/// Another program's hold on the database at path: an exclusive lock, as a writer takes it to
/// commit, kept while this lives. Throws std::runtime_error when SQLite cannot take it.
class HeldSqliteLock {
  public:
    explicit HeldSqliteLock(const std::string& path);
    ~HeldSqliteLock();
    HeldSqliteLock(const HeldSqliteLock&) = delete;
    HeldSqliteLock& operator=(const HeldSqliteLock&) = delete;

  private:
    sqlite3* db_ = nullptr;
};
