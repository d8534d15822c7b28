#include "history/logs/login/posix_wtmpdb_source.h"

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include "history/event_codes.h"
#include "history/logs/login/posix_wtmpdb_schema.h"

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // and its NUL: the file's first 16 bytes

// A span of time is 2^36 microseconds (19 hours): the unsigned 32-bit seconds of an event,
// 2^52 microseconds, are 65536 spans.
constexpr int kSpanBits = 36;
constexpr std::size_t kSpans = std::size_t{1} << 16;

// A row of type BOOT_TIME or USER_PROCESS that holds only what wtmpdb writes: its times within
// the unsigned 32-bit seconds of an event (the last microsecond is of 2106-02-07).
#define USABLE_ROW                                                                              \
    "typeof(Type) = 'integer' AND Type IN (1, 3) AND typeof(User) = 'text' AND typeof(TTY) IN " \
    "('text', 'null') AND typeof(RemoteHost) IN ('text', 'null') AND typeof(Login) = "          \
    "'integer' AND Login BETWEEN 0 AND 4294967295999999 AND (Logout IS NULL OR "                \
    "typeof(Logout) = 'integer' AND Logout BETWEEN 0 AND 4294967295999999)"

// Every row in the file's order; a row of another type is skipped, not left out.
constexpr char kCountQuery[] =
    "SELECT rowid, Login, Logout, " USABLE_ROW
    ", typeof(Type) = 'integer' AND Type NOT IN (1, 3) FROM wtmp NOT INDEXED";
enum CountColumn { kRowid, kCountLogin, kCountLogout, kUsable, kSkipped };

// The events of rows up to ?1 within the times ?2 to ?3. A row gives a boot or a login at Login
// (rank 0 or 1) and a logout or a shutdown at Logout (2 or 3). Each arm asks for its times
// first, which leaves most rows at one comparison.
#define EVENTS_OF_SPANS                                                                       \
    "SELECT t, id, rank, Type, User, TTY, RemoteHost, r FROM ("                               \
    "SELECT Login AS t, ifnull(CAST(ID AS INTEGER), 0) AS id, Type = 3 AS rank, rowid AS r, " \
    "Type, User, TTY, RemoteHost FROM wtmp WHERE Login BETWEEN ?2 AND ?3 AND rowid <= ?1 "    \
    "AND " USABLE_ROW                                                                         \
    " UNION ALL "                                                                             \
    "SELECT Logout, ifnull(CAST(ID AS INTEGER), 0), 3 - (Type = 3), rowid, Type, User, TTY, " \
    "RemoteHost FROM wtmp WHERE Logout BETWEEN ?2 AND ?3 AND rowid <= ?1 AND " USABLE_ROW ")"

// Spans that the count found to hold no more than a page: the rows of their events, at most ?4,
// in one pass and no order (sorting them is cheaper here than in SQLite).
constexpr char kSpansQuery[] =
    "SELECT Login, ifnull(CAST(ID AS INTEGER), 0), Type = 3, Type, User, TTY, RemoteHost, Logout "
    "FROM wtmp WHERE (Login BETWEEN ?2 AND ?3 OR Logout BETWEEN ?2 AND ?3) AND rowid <= ?1 "
    "AND " USABLE_ROW " LIMIT ?4";
// A span of more: its events after the key ?4 to ?7, newest first, at most ?8; of one
// microsecond, the greater ID newer, then the greater rank, then the later row.
constexpr char kSpanPageQuery[] = EVENTS_OF_SPANS
    " WHERE (t, id, rank, r) < (?4, ?5, ?6, ?7) ORDER BY t DESC, id DESC, rank DESC, r DESC "
    "LIMIT ?8";
// The columns of both queries; kRow of a page's, kLogout of the spans'.
enum PageColumn { kTime, kId, kRank, kUser = 4, kTty, kRemoteHost, kRow, kLogout = kRow };

#undef EVENTS_OF_SPANS
#undef USABLE_ROW

std::string TextColumn(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

std::size_t SpanOf(int64_t micros) { return static_cast<uint64_t>(micros) >> kSpanBits; }

}  // namespace

WtmpdbSource::WtmpdbSource(std::string path, SqliteWorkBound bound, std::size_t pageEvents)
    : path_(std::move(path)), bound_(bound), pageEvents_(pageEvents > 0 ? pageEvents : 1) {}

WtmpdbSource::~WtmpdbSource() = default;

bool WtmpdbSource::HasSqliteHeader(std::span<const uint8_t> head) {
    return head.size() >= sizeof kSqliteHeader &&
           std::memcmp(head.data(), kSqliteHeader, sizeof kSqliteHeader) == 0;
}

bool WtmpdbSource::HoldsWtmpTable(const std::string& path, ReadProblem& problem) {
    WtmpdbConnection db(path, SqliteWorkBound{});
    return db.Open(problem) && CheckWtmpTable(db, problem);
}

bool WtmpdbSource::Gather(ReadProblem& problem, ReadProblems&) {
    spans_.reset();
    spanPage_.reset();
    db_ = std::make_unique<WtmpdbConnection>(path_, bound_);
    spanEvents_.assign(kSpans, 0);
    spansLeft_ = kSpans;
    rowsLeft_ = false;
    inSpans_ = false;
    eventsGiven_ = 0;
    found_.clear();
    if (!db_->Open(problem) || !CheckWtmpTable(*db_, problem) || !CountRows(problem)) return false;
    spans_ = db_->Prepare(kSpansQuery, ProblemCode::WtmpdbColumnsMissing, problem);
    if (spans_)
        spanPage_ = db_->Prepare(kSpanPageQuery, ProblemCode::WtmpdbColumnsMissing, problem);
    return spanPage_ != nullptr;
}

bool WtmpdbSource::CountRows(ReadProblem& problem) {
    const WtmpdbConnection::Statement rows =
        db_->Prepare(kCountQuery, ProblemCode::WtmpdbColumnsMissing, problem);
    if (!rows) return false;
    uint64_t unusable = 0, events = 0, eventsBeforeLast = 0;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        lastRow_ = sqlite3_column_int64(rows.get(), kRowid);
        rowsLeft_ = true;
        eventsBeforeLast = events;
        if (sqlite3_column_int64(rows.get(), kSkipped) != 0) continue;
        if (sqlite3_column_int64(rows.get(), kUsable) == 0) {
            ++unusable;
            continue;
        }
        ++spanEvents_[SpanOf(sqlite3_column_int64(rows.get(), kCountLogin))];
        ++events;
        if (sqlite3_column_type(rows.get(), kCountLogout) != SQLITE_NULL) {
            ++spanEvents_[SpanOf(sqlite3_column_int64(rows.get(), kCountLogout))];
            ++events;
        }
    }
    if (rc != SQLITE_DONE) {
        // Reading stopped past the last row read: the pages read up to the row before it, as a
        // scan that reaches the last row ends there and goes no further.
        found_.push_back(db_->Problem(ProblemCode::WtmpdbDamaged, rc, eventsBeforeLast));
        if (lastRow_ == std::numeric_limits<int64_t>::min()) {
            rowsLeft_ = false;
        } else {
            --lastRow_;
        }
    }
    if (unusable > 0) found_.push_back({ProblemCode::WtmpdbRowsUnusable, {unusable}, {}, path_});
    return true;
}

bool WtmpdbSource::NextSpans() {
    while (spansLeft_ > 0 && spanEvents_[spansLeft_ - 1] == 0) --spansLeft_;
    if (spansLeft_ == 0) return false;
    const std::size_t highest = spansLeft_ - 1;
    spansCounted_ = spanEvents_[--spansLeft_];
    while (spansLeft_ > 0 && spansCounted_ + spanEvents_[spansLeft_ - 1] <= pageEvents_) {
        spansCounted_ += spanEvents_[--spansLeft_];
    }
    low_ = static_cast<int64_t>(spansLeft_) << kSpanBits;
    high_ = ((static_cast<int64_t>(highest) + 1) << kSpanBits) - 1;
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    after_ = {high_ + 1, kLeast, kLeast, kLeast};
    return true;
}

bool WtmpdbSource::GatherOlder(ReadProblems& damage) {
    if (!spanPage_) return false;
    if (!inSpans_) {
        if (!rowsLeft_ || !NextSpans()) return Finish(damage);
        if (spansCounted_ <= pageEvents_) {
            // A page more than the count says is of rows changed since: read in pages.
            const std::size_t read = ReadEvents(
                spans_.get(), {lastRow_, low_, high_, static_cast<int64_t>(pageEvents_) + 1});
            if (read == kFailed) return Finish(damage);
            if (read <= pageEvents_) return true;
            ForgetPage();
        }
        inSpans_ = true;
    }
    const std::size_t read =
        ReadEvents(spanPage_.get(), {lastRow_, low_, high_, after_[0], after_[1], after_[2],
                                     after_[3], static_cast<int64_t>(pageEvents_)});
    if (read == kFailed) return Finish(damage);
    inSpans_ = read == pageEvents_;  // a page short of full ends its spans
    return true;
}

std::size_t WtmpdbSource::ReadEvents(sqlite3_stmt* query, std::initializer_list<int64_t> values) {
    sqlite3_reset(query);
    int parameter = 0;
    for (const int64_t value : values) sqlite3_bind_int64(query, ++parameter, value);
    db_->StartRead();
    const bool rows = query == spans_.get();
    const std::size_t added = EventCount();
    std::size_t read = 0;
    int rc;
    while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
        ++read;
        const int64_t micros = sqlite3_column_int64(query, kTime);
        const int64_t id = sqlite3_column_int64(query, kId);
        const int64_t rank = sqlite3_column_int64(query, kRank);
        const std::string user = TextColumn(query, kUser);
        const LoginPlace place{TextColumn(query, kTty), TextColumn(query, kRemoteHost)};
        if (!rows) {
            after_ = {micros, id, rank, sqlite3_column_int64(query, kRow)};
            AddEvent(rank, micros, id, user, place);
            continue;
        }
        // A row of the spans: its login or boot (rank 0 or 1), its logout or shutdown, where
        // within them.
        if (micros >= low_ && micros <= high_) AddEvent(rank, micros, id, user, place);
        if (sqlite3_column_type(query, kLogout) == SQLITE_NULL) continue;
        const int64_t logout = sqlite3_column_int64(query, kLogout);
        if (logout >= low_ && logout <= high_) AddEvent(3 - rank, logout, id, user, place);
    }
    // Done with, so that the read ends and wtmpdb's writer can write.
    sqlite3_reset(query);
    if (rc != SQLITE_DONE) {
        found_.insert(found_.begin(),
                      db_->Problem(ProblemCode::WtmpdbDamaged, rc, eventsGiven_ + EventCount()));
        return kFailed;
    }
    eventsGiven_ += EventCount() - added;
    return read;
}

void WtmpdbSource::AddEvent(int64_t rank, int64_t micros, int64_t id, const std::string& user,
                            const LoginPlace& place) {
    const auto at = static_cast<uint64_t>(micros);
    if (rank == 0) Add(kBootEvent, at, id, user);
    if (rank == 1) Add(kServiceControlEvent, at, id, user, place);
    if (rank == 2) Add(event_codes::kLoginLogLogout, at, id, std::nullopt, place);
    if (rank == 3) Add(kShutdownEvent, at, id, user);
}

bool WtmpdbSource::Finish(ReadProblems& damage) {
    spans_.reset();
    spanPage_.reset();
    db_.reset();
    damage.insert(damage.end(), found_.begin(), found_.end());
    found_.clear();
    return false;
}
