#include "history/logs/login/posix_wtmpdb_schema.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace {

// The columns read, as wtmpdb's CREATE TABLE declares them.
constexpr struct {
    std::string_view name;
    std::string_view type;
} kColumns[] = {
    {"ID", "INTEGER"},     {"Type", "INTEGER"}, {"User", "TEXT"},       {"Login", "INTEGER"},
    {"Logout", "INTEGER"}, {"TTY", "TEXT"},     {"RemoteHost", "TEXT"},
};

// pragma table_xinfo's hidden: 1 a hidden column of a virtual table, 2 and 3 generated.
constexpr int kPlainColumn = 0;

// SQLite writes what it is given after its own "CREATE TABLE " or "CREATE VIRTUAL TABLE ":
// whatever else a file holds there was not written by SQLite.
constexpr std::string_view kOrdinaryTable = "CREATE TABLE ";

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

/// A name the file gives, as a one-line message can show it: printable ASCII, others as '?'.
std::string PlainName(std::string_view name) {
    constexpr std::size_t kLongest = 64;
    std::string plain(name.substr(0, kLongest));
    for (char& c : plain) {
        if (c < ' ' || c > '~') c = '?';
    }
    return plain;
}

std::string_view TextColumn(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

/// True when the schema's wtmp is an ordinary table; false with problem set.
bool IsOrdinaryTable(WtmpdbConnection& db, ReadProblem& problem) {
    const auto query = db.Prepare("SELECT type, sql FROM sqlite_schema WHERE name = 'wtmp'",
                                  ProblemCode::NotWtmpdb, problem);
    if (!query) return false;
    const int rc = sqlite3_step(query.get());
    if (rc != SQLITE_ROW) {
        problem = rc == SQLITE_DONE ? ReadProblem{ProblemCode::WtmpdbNoWtmpTable, {}, {}, db.path()}
                                    : db.Problem(ProblemCode::NotWtmpdb, rc);
        return false;
    }
    if (TextColumn(query.get(), 0) != "table") {
        problem = {ProblemCode::WtmpdbWtmpNotTable, {}, {}, db.path()};
        return false;
    }
    const std::string_view sql = TextColumn(query.get(), 1);
    if (!SameWord(sql.substr(0, kOrdinaryTable.size()), kOrdinaryTable)) {
        problem = {ProblemCode::WtmpdbWtmpVirtual, {}, {}, db.path()};
        return false;
    }
    return true;
}

}  // namespace

bool CheckWtmpTable(WtmpdbConnection& db, ReadProblem& problem) {
    if (!IsOrdinaryTable(db, problem)) return false;
    const auto columns = db.Prepare("SELECT name, type, hidden FROM pragma_table_xinfo('wtmp')",
                                    ProblemCode::NotWtmpdb, problem);
    if (!columns) return false;
    bool found[std::size(kColumns)] = {};
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string_view name = TextColumn(columns.get(), 0);
        if (sqlite3_column_int64(columns.get(), 2) != kPlainColumn) {
            problem = {ProblemCode::WtmpdbColumnGenerated, {}, PlainName(name), db.path()};
            return false;
        }
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            if (!SameWord(name, kColumns[i].name)) continue;
            if (!SameWord(TextColumn(columns.get(), 1), kColumns[i].type)) {
                problem = {
                    ProblemCode::WtmpdbColumnType, {}, std::string(kColumns[i].name), db.path()};
                return false;
            }
            found[i] = true;
        }
    }
    if (rc != SQLITE_DONE) {
        problem = db.Problem(ProblemCode::NotWtmpdb, rc);
        return false;
    }
    for (std::size_t i = 0; i < std::size(kColumns); ++i) {
        if (found[i]) continue;
        problem = {ProblemCode::WtmpdbColumnsMissing, {}, std::string(kColumns[i].name), db.path()};
        return false;
    }
    return true;
}
