// make_large_logs DIR [RECORDS]: writes DIR/large.evt, a saved System log, and DIR/large.wtmp,
// login records, each of RECORDS records (1,000,000 unless given), for timing vantor-report
// against other tools on the same files; DIR/large.evtx, a saved log of RECORDS records too,
// for timing a close of the window during a long read; and DIR/sessions-10000.wtmp and
// DIR/sessions-100000.wtmp, logs of exactly that many sessions, for timing the start of the
// window.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "support/evt_writer.h"
#include "support/evtx_writer.h"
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
