#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// The login database of wtmpdb (/var/lib/wtmpdb/wtmp.db), an SQLite file whose table wtmp
/// holds one row per boot and per login: ID, Type, User, Login, Logout, TTY, RemoteHost and
/// Service, the times in microseconds since 1970-01-01 UTC.
///
/// A boot row (Type 1) reads as event 6005 at its Login time and, when it has a Logout time,
/// a clean shutdown (6006) at that time; a user row (Type 3) as 7035 at its Login time. Other
/// rows, and times outside the unsigned 32-bit seconds, are skipped. The rows are not kept in
/// time order, so Open reads them all (with one read-only connection that is closed again, so
/// wtmpdb's writer waits for no more than that) and ReadOlder gives their events newest first.
class WtmpdbSource : public EventSource {
  public:
    /// wtmpdb's row types (include/wtmpdb.h of wtmpdb).
    static constexpr int64_t kBootTime = 1;
    static constexpr int64_t kUserProcess = 3;

    explicit WtmpdbSource(std::string path);

    /// True when the first bytes of a file start with SQLite's "SQLite format 3" header.
    static bool HasSqliteHeader(std::span<const uint8_t> head);
    /// True when the SQLite file at path has a table named wtmp; false otherwise with the
    /// reason in problem.
    static bool HoldsWtmpTable(const std::string& path, std::string& problem);

    /// Opens the database read-only and reads its rows; false when it cannot be opened, is no
    /// database or has no wtmp table with wtmpdb's columns. A database damaged further in still
    /// opens: the events of the rows read before the damage are given, then Failed.
    bool Open() override;
    /// The next older boot, shutdown or login; Failed before Open and after the last event of
    /// a database damaged in its rows.
    ReadStatus ReadOlder(LogRecord& record) override;
    /// The User of the row the last event came from; "N/A" when it is empty or none is held.
    std::string UserOfLastRecord() override;
    std::string Problem() const override { return problem_; }
    const char* Kind() const override { return "wtmpdb"; }

  private:
    struct Event {
        uint32_t time;
        int64_t micros;  ///< orders events of the same second
        int64_t id;      ///< orders events of the same microsecond: the later row is newer
        uint32_t eventId;
        std::string user;
    };

    std::string path_;
    std::string problem_;
    std::string damage_;         ///< why reading the rows stopped early; given after the last event
    std::vector<Event> events_;  ///< newest first
    std::size_t next_ = 0;
    const Event* last_ = nullptr;
    bool opened_ = false;
};
