// make_large_logs DIR [RECORDS]: writes DIR/large.evt, a saved System log, and DIR/large.wtmp,
// login records, each of RECORDS records (1,000,000 unless given), for timing vantor-report
// against other tools on the same files.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/evt_writer.h"
#include "support/wtmp_writer.h"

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
    } catch (const std::exception& e) {
        std::cerr << "make_large_logs: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
