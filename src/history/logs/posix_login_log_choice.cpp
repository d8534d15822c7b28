/*
 * Picks the login log below a root directory and builds the source that reads it. ChooseLoginLog
 * prefers an existing wtmpdb database to wtmp; MakeLoginLog turns that choice into one source,
 * chaining wtmp.1 behind wtmp when both are listed.
 */
#include "history/logs/posix_login_log_choice.h"

#include <filesystem>

#include "history/logs/chained_source.h"
#include "history/logs/posix_wtmpdb_source.h"
#include "history/logs/wtmp_source.h"

namespace {

namespace fs = std::filesystem;

// These paths stay relative: with a leading slash, base / path would drop base and ignore root.
constexpr char kWtmpdbPath[] = "var/lib/wtmpdb/wtmp.db";
constexpr char kWtmpPath[] = "var/log/wtmp";
constexpr char kRotatedWtmpPath[] = "var/log/wtmp.1";

bool Exists(const fs::path& path) {
    // With an error_code a failed check reads as absent instead of throwing.
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

LoginLogChoice ChooseLoginLog(const std::string& root) {
    const fs::path base(root);
    if (const fs::path wtmpdb = base / kWtmpdbPath; Exists(wtmpdb)) {
        return {LoginLogChoice::Kind::Wtmpdb, {wtmpdb.string()}};
    }
    // wtmp is listed without a check, so files is never empty.
    LoginLogChoice choice{LoginLogChoice::Kind::Wtmp, {(base / kWtmpPath).string()}};
    if (const fs::path rotated = base / kRotatedWtmpPath; Exists(rotated)) {
        choice.files.push_back(rotated.string());
    }
    return choice;
}

std::unique_ptr<EventSource> MakeLoginLog(const LoginLogChoice& choice) {
    if (choice.kind == LoginLogChoice::Kind::Wtmpdb) {
        return std::make_unique<WtmpdbSource>(choice.files.front());
    }
    std::unique_ptr<EventSource> log = std::make_unique<WtmpSource>(choice.files.front());
    if (choice.files.size() > 1) {
        log = std::make_unique<ChainedSource>(std::move(log),
                                              std::make_unique<WtmpSource>(choice.files[1]));
    }
    return log;
}
