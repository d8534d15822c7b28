#include "history/logs/login/posix_wtmpdb_source.h"

#include <sqlite3.h>

#include <algorithm>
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

// The last microsecond an event's unsigned 32-bit seconds hold (2106-02-07).
constexpr int64_t kLastMicros = (int64_t{1} << 32) * 1000000 - 1;

// Every query gives these columns: an event's time, the row's ID as an order and the event's
// rank (0 a boot, 1 a login, 2 a logout, 3 a shutdown), then the row.
enum Column { kTime, kId, kRank, kType, kUser, kTty, kRemoteHost, kLogin, kLogout, kRowid };
#define ROW_COLUMNS "Type, User, TTY, RemoteHost, Login, Logout, rowid"
#define ID_ORDER "ifnull(CAST(ID AS INTEGER), 0)"

// Every row in the file's order, as the rows of its boots and logins.
constexpr char kCountQuery[] =
    "SELECT Login, " ID_ORDER ", Type = 3, " ROW_COLUMNS " FROM wtmp NOT INDEXED";
// Spans that the count found to hold no more than a page: the rows ?5 to ?1 with a time within
// ?2 to ?3, at most ?4, in one pass and no order (sorting them is cheaper here than in SQLite).
// wtmpdb adds its rows as time goes, so the newest spans are of the last rows: a page reads
// only from the first row of its spans to their last.
constexpr char kSpansQuery[] =
    "SELECT Login, " ID_ORDER ", Type = 3, " ROW_COLUMNS
    " FROM wtmp WHERE (Login BETWEEN ?2 AND ?3 OR Logout BETWEEN ?2 AND ?3) AND rowid BETWEEN ?5 "
    "AND ?1 LIMIT ?4";
// A span of more, from ?2 on, of the rows ?3 to ?1: its events before the key ?4 to ?7, newest
// first, at most ?8; of one microsecond, the greater ID newer, then the greater rank, then the
// later row. Its times are integers, so that the key is one.
constexpr char kSpanPageQuery[] =
    "SELECT * FROM (SELECT Login AS t, " ID_ORDER " AS id, Type = 3 AS rank, " ROW_COLUMNS
    " FROM wtmp WHERE Login BETWEEN ?2 AND ?4 AND typeof(Login) = 'integer' "
    "AND rowid BETWEEN ?3 AND ?1 "
    "UNION ALL SELECT Logout, " ID_ORDER ", 3 - (Type = 3), " ROW_COLUMNS
    " FROM wtmp WHERE Logout BETWEEN ?2 AND ?4 AND typeof(Logout) = 'integer' "
    "AND rowid BETWEEN ?3 AND ?1) "
    "WHERE (t, id, rank, rowid) < (?4, ?5, ?6, ?7) "
    "ORDER BY t DESC, id DESC, rank DESC, rowid DESC LIMIT ?8";

#undef ID_ORDER
#undef ROW_COLUMNS

/// True when column holds a value of type, or NULL where nullable.
bool Holds(sqlite3_stmt* row, int column, int type, bool nullable) {
    const int held = sqlite3_column_type(row, column);
    return held == type || (nullable && held == SQLITE_NULL);
}

/// True when a time column is NULL or a time an event keeps: an integer from 1970 to the last
/// of the unsigned 32-bit seconds.
bool HoldsTime(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return true;
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return false;
    const int64_t value = sqlite3_column_int64(row, column);
    return value >= 0 && value <= kLastMicros;
}

enum class RowUse { Skipped, Unusable, Usable };

/// What a row gives: a boot or a login, or nothing of another type; unusable when it holds what
/// wtmpdb never writes (a value of another type, no Login time, a time no event keeps).
RowUse UseOf(sqlite3_stmt* row) {
    if (!Holds(row, kType, SQLITE_INTEGER, false)) return RowUse::Unusable;
    const int64_t type = sqlite3_column_int64(row, kType);
    if (type != WtmpdbSource::kBootTime && type != WtmpdbSource::kUserProcess) {
        return RowUse::Skipped;
    }
    const bool usable =
        Holds(row, kUser, SQLITE_TEXT, false) && Holds(row, kTty, SQLITE_TEXT, true) &&
        Holds(row, kRemoteHost, SQLITE_TEXT, true) && Holds(row, kLogin, SQLITE_INTEGER, false) &&
        HoldsTime(row, kLogin) && HoldsTime(row, kLogout);
    return usable ? RowUse::Usable : RowUse::Unusable;
}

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
    spanFirstRow_.assign(kSpans, std::numeric_limits<int64_t>::max());
    spanLastRow_.assign(kSpans, std::numeric_limits<int64_t>::min());
    spansLeft_ = kSpans;
    rowsLeft_ = false;
    inSpans_ = false;
    countStopped_ = false;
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
        const RowUse use = UseOf(rows.get());
        if (use == RowUse::Skipped) continue;
        if (use == RowUse::Unusable) {
            ++unusable;
            continue;
        }
        for (const int column : {kLogin, kLogout}) {
            if (sqlite3_column_type(rows.get(), column) == SQLITE_NULL) continue;
            const std::size_t span = SpanOf(sqlite3_column_int64(rows.get(), column));
            ++spanEvents_[span];
            spanFirstRow_[span] = std::min(spanFirstRow_[span], lastRow_);
            spanLastRow_[span] = std::max(spanLastRow_[span], lastRow_);
            ++events;
        }
    }
    if (rc != SQLITE_DONE) {
        // Reading stopped past the last row read: the pages read up to the row before it, as a
        // scan that reaches the last row ends there and goes no further.
        found_.push_back(db_->Problem(ProblemCode::WtmpdbDamaged, rc, eventsBeforeLast));
        countStopped_ = true;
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
    firstRow_ = spanFirstRow_[spansLeft_];
    lastSpanRow_ = spanLastRow_[spansLeft_];
    while (spansLeft_ > 0 && spansCounted_ + spanEvents_[spansLeft_ - 1] <= pageEvents_) {
        spansCounted_ += spanEvents_[--spansLeft_];
        firstRow_ = std::min(firstRow_, spanFirstRow_[spansLeft_]);
        lastSpanRow_ = std::max(lastSpanRow_, spanLastRow_[spansLeft_]);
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
            const std::size_t read =
                ReadEvents(spans_.get(), {std::min(lastRow_, lastSpanRow_), low_, high_,
                                          static_cast<int64_t>(pageEvents_) + 1, firstRow_});
            if (read == kFailed) return Finish(damage);
            if (read <= pageEvents_ && EventCount() <= pageEvents_) return true;
            eventsGiven_ -= EventCount();
            ForgetPage();
        }
        inSpans_ = true;
    }
    const std::size_t read = ReadEvents(
        spanPage_.get(), {std::min(lastRow_, lastSpanRow_), low_, firstRow_, after_[0], after_[1],
                          after_[2], after_[3], static_cast<int64_t>(pageEvents_)});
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
        if (!rows) {
            after_ = {sqlite3_column_int64(query, kTime), sqlite3_column_int64(query, kId),
                      sqlite3_column_int64(query, kRank), sqlite3_column_int64(query, kRowid)};
        }
        if (UseOf(query) != RowUse::Usable) continue;
        const int64_t micros = sqlite3_column_int64(query, kTime);
        const int64_t id = sqlite3_column_int64(query, kId);
        const int64_t rank = sqlite3_column_int64(query, kRank);
        const std::string user = TextColumn(query, kUser);
        const LoginPlace place{TextColumn(query, kTty), TextColumn(query, kRemoteHost), {}};
        if (!rows) {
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
        // One stop is told: this one, with the events given, in place of the count's.
        const ReadProblem stop =
            db_->Problem(ProblemCode::WtmpdbDamaged, rc, eventsGiven_ + EventCount());
        if (countStopped_) {
            found_.front() = stop;
        } else {
            found_.insert(found_.begin(), stop);
        }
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
