// make_large_logs DIR [RECORDS]: writes DIR/large.evt, a saved System log, and DIR/large.wtmp,
// login records, each of RECORDS records (1,000,000 unless given), for timing vantor-report
// against other tools on the same files; DIR/large.evtx, a saved log of RECORDS records shaped
// as a real System log, for timing the reader against its floors and a close of the window
// during a long read; DIR/large.wtmpdb, a wtmpdb database of RECORDS rows, and
// DIR/large-journal, a systemd journal of a tenth as many entries (systemd-journal-remote writes
// it slowly), for the peak memory of those readers; and DIR/sessions-10000.wtmp and
// DIR/sessions-100000.wtmp, logs of exactly that many sessions, for timing the start of the
// window.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/evt_writer.h"
#include "support/evtx_writer.h"
#include "support/posix_journal_writer.h"
#include "support/posix_wtmpdb_writer.h"
#include "support/wtmp_writer.h"

namespace {

constexpr std::size_t kWindowSessions[] = {10'000, 100'000};

// Each session a boot, a remote login and its logout, and a clean shutdown but for one in ten.
void WriteSessionsWtmp(const std::string& path, std::size_t sessions) {
    std::vector<WtmpEntry> entries;
    uint32_t t = 1577836800;  // 2020-01-01 00:00 UTC
    for (std::size_t i = 0; i < sessions; ++i, t += 86400) {
        entries.push_back(BootEntry(t));
        entries.push_back(LoginEntry(i % 2 == 0 ? "alice" : "bob", "pts/0", t + 60));
        entries.back().host = "192.0.2." + std::to_string(i % 250 + 1);
        entries.push_back(LogoutEntry("pts/0", t + 3 * 3600));
        if (i % 10 != 0) entries.push_back(ShutdownEntry(t + 4 * 3600 + i % 3600));
    }
    WriteWtmp(path, entries);
}

// Each day a boot with its clean shutdown and a login with its logout, but for one in ten a
// boot alone, whose end is not known.
void WriteLargeWtmpdb(const std::string& path, std::size_t rows) {
    std::vector<WtmpdbRow> written;
    uint32_t t = 1577836800;  // 2020-01-01 00:00 UTC
    for (std::size_t day = 0; written.size() < rows; ++day, t += 86400) {
        if (day % 10 == 0) {
            written.push_back(BootRow(t));
            continue;
        }
        written.push_back(BootRow(t, t + 4 * 3600));
        if (written.size() < rows) {
            written.push_back(UserRow(day % 2 ? "alice" : "bob", "tty1", t + 60, t + 3 * 3600));
        }
    }
    WriteWtmpdb(path, written);
}

// Each boot a session of a user, the messages of a day's work, a sleep and the shutdown.
void WriteLargeJournal(const std::string& directory, std::size_t entries) {
    std::vector<JournalEntry> written;
    uint32_t t = 1577836800;
    for (std::size_t boot = 0; written.size() < entries; ++boot, t += 86400) {
        char id[33];
        std::snprintf(id, sizeof id, "%032zx", boot + 1);
        written.push_back(PlainEntry(id, t, "Linux version 6.1.0"));
        written.push_back(LogindSessionStart(id, t + 60, "1000"));
        for (uint32_t i = 0; i < 90; ++i) {
            written.push_back(
                PlainEntry(id, t + 120 + i * 60, "Started Session c" + std::to_string(i) + "."));
        }
        written.push_back(SleepStart(id, t + 3 * 3600, "suspend"));
        written.push_back(SleepReturn(id, t + 4 * 3600, "suspend"));
        written.push_back(LogindSessionStop(id, t + 5 * 3600, "1000", "1"));
        written.push_back(LogindShutdown(id, t + 5 * 3600 + 30));
    }
    WriteJournal(directory, written);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make_large_logs DIR [RECORDS]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::size_t records = argc == 3 ? std::stoul(argv[2]) : 1'000'000;
    try {
        std::filesystem::create_directories(dir);
        const auto evt = WriteLargeEvt((dir / "large.evt").string(), records, 2024);
        std::cout << "large.evt: " << records << " records, " << evt.boots << " boots, "
                  << evt.shutdowns << " shutdowns, " << evt.serviceControls << " 7035\n";
        const auto wtmp = WriteLargeWtmp((dir / "large.wtmp").string(), records, 2024);
        std::cout << "large.wtmp: " << records << " records, " << wtmp.boots << " boots, "
                  << wtmp.shutdowns << " shutdowns, " << wtmp.logins << " logins\n";
        const auto evtx = WriteLargeEvtx((dir / "large.evtx").string(), records, 2024);
        std::cout << "large.evtx: " << records << " records, " << evtx.boots << " boots\n";
        WriteLargeWtmpdb((dir / "large.wtmpdb").string(), records);
        std::cout << "large.wtmpdb: " << records << " rows\n";
        WriteLargeJournal((dir / "large-journal").string(), records / 10);
        std::cout << "large-journal: " << records / 10 << " entries\n";
        for (const std::size_t sessions : kWindowSessions) {
            const std::string name = "sessions-" + std::to_string(sessions) + ".wtmp";
            WriteSessionsWtmp((dir / name).string(), sessions);
            std::cout << name << ": " << sessions << " sessions\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "make_large_logs: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
