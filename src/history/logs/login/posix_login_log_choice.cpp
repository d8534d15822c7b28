/*
 * Picks a login log by which paths exist, then builds its sources. ChooseLoginLog reads no log, so
 * one that exists but cannot be read shows only when the source from MakeLoginLog is opened. It
 * puts at least one path in files, which MakeLoginLog relies on when it takes the front.
 */
#include "history/logs/login/posix_login_log_choice.h"

#include <filesystem>

#include "history/logs/chained_source.h"
#include "history/logs/login/posix_journal_source.h"
#include "history/logs/login/posix_wtmpdb_source.h"
#include "history/logs/login/sleep_split_source.h"
#include "history/logs/login/wtmp_source.h"

namespace {

namespace fs = std::filesystem;

// Relative, since joining an absolute path to base would drop base: /mnt with var/log/wtmp gives
// /mnt/var/log/wtmp.
constexpr char kWtmpdbPath[] = "var/lib/wtmpdb/wtmp.db";
constexpr char kWtmpPath[] = "var/log/wtmp";
constexpr char kRotatedWtmpPath[] = "var/log/wtmp.1";
// The persistent journal, then the one kept in memory until it is flushed (or for good).
constexpr const char* kJournalPaths[] = {"var/log/journal", "run/log/journal"};

bool Exists(const fs::path& path) {
    // With ec, a check that fails counts as absent instead of throwing.
    std::error_code ec;
    return fs::exists(path, ec);
}

/// The journal's folder under base, empty when it keeps none.
std::string JournalFolder(const fs::path& base) {
    for (const char* journal : kJournalPaths) {
        if (Exists(base / journal)) return (base / journal).string();
    }
    return {};
}

/// The login log of choice alone.
std::unique_ptr<EventSource> MakeLoginFiles(const LoginLogChoice& choice) {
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

}  // namespace

LoginLogChoice ChooseLoginLog(const std::string& root) {
    const fs::path base(root);
    if (const fs::path wtmpdb = base / kWtmpdbPath; Exists(wtmpdb)) {
        return {LoginLogChoice::Kind::Wtmpdb, {wtmpdb.string()}, JournalFolder(base)};
    }
    const fs::path wtmp = base / kWtmpPath;
    std::string journal = JournalFolder(base);
    // A wtmp.1 without a wtmp does not keep the journal from being chosen. The journal field stays
    // empty here, as the journal's own events already hold its sleeps.
    if (!Exists(wtmp) && !journal.empty()) return {LoginLogChoice::Kind::Journal, {journal}, {}};
    LoginLogChoice choice{LoginLogChoice::Kind::Wtmp, {wtmp.string()}, std::move(journal)};
    if (const fs::path rotated = base / kRotatedWtmpPath; Exists(rotated)) {
        choice.files.push_back(rotated.string());
    }
    return choice;
}

std::unique_ptr<EventSource> MakeLoginLog(const LoginLogChoice& choice) {
    if (choice.kind == LoginLogChoice::Kind::Journal) {
        return std::make_unique<JournalSource>(choice.files.front());
    }
    if (choice.journal.empty()) return MakeLoginFiles(choice);
    // The login files are built twice because each source has a single owner and cannot be shared;
    // both read the same paths.
    return std::make_unique<SleepSplitSource>(MakeLoginFiles(choice), MakeLoginFiles(choice),
                                              std::make_unique<JournalSource>(choice.journal));
}
