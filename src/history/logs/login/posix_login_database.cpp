/*
 * Tells a wtmpdb database from other files before making its source: the bytes already read are
 * tested first, so only an SQLite file is checked for its table.
 */
#include "history/logs/login/login_database.h"
#include "history/logs/login/posix_wtmpdb_source.h"

std::unique_ptr<EventSource> OpenLoginDatabase(const std::string& path,
                                               std::span<const uint8_t> head,
                                               ReadProblem& problem) {
    if (!WtmpdbSource::HasSqliteHeader(head)) {
        problem = {ProblemCode::NotRecognised, {}, {}, path};
        return nullptr;
    }
    if (!WtmpdbSource::HoldsWtmpTable(path, problem)) return nullptr;
    return std::make_unique<WtmpdbSource>(path);
}
