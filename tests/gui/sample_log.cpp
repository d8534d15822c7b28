// Writes the sample log that `make demo` shows: three weeks of an office computer's login
// records, one session cut off without a clean shutdown, the last one still running.
//
//     vantor_sample_log tests/data/sample-three-weeks.wtmp
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kFirstDay = 1709510400;  // 2024-03-04 00:00 UTC, a Monday
constexpr uint32_t kDay = 86400;
constexpr uint32_t kMinute = 60;
constexpr int kDays = 19;     // to a Friday, the last day still running
constexpr int kCrashDay = 9;  // the power failed that morning; the machine was started again

void AddSession(std::vector<WtmpEntry>& log, uint32_t boot, uint32_t shutdown,
                const std::string& user, bool clean) {
    log.push_back(BootEntry(boot));
    log.push_back(RunLevelEntry(boot + 30, '5'));
    log.push_back(LoginEntry(user, "tty7", boot + 2 * kMinute));
    if (!clean) return;
    log.push_back(LogoutEntry("tty7", shutdown - kMinute));
    log.push_back(ShutdownEntry(shutdown));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vantor_sample_log FILE\n";
        return 2;
    }
    const std::string users[] = {"alice", "bob"};
    std::vector<WtmpEntry> log;
    for (int d = 0; d < kDays; ++d) {
        const uint32_t day = kFirstDay + static_cast<uint32_t>(d) * kDay;
        const uint32_t jitter = static_cast<uint32_t>(d * 37 % 23) * kMinute;
        const bool weekend = d % 7 >= 5;
        if (weekend) {
            // An evening of games on the family account.
            AddSession(log, day + 19 * 3600 + jitter, day + 21 * 3600 + 2 * jitter, "xiaoming",
                       true);
            continue;
        }
        const uint32_t boot = day + 8 * 3600 + 10 * kMinute + jitter;
        const std::string& user = users[d % 2];
        if (d == kCrashDay) {
            AddSession(log, boot, 0, user, false);
            AddSession(log, boot + 47 * kMinute, day + 17 * 3600 + jitter, user, true);
        } else if (d == kDays - 1) {
            AddSession(log, boot, 0, user, false);
        } else {
            AddSession(log, boot, day + 17 * 3600 + 35 * kMinute + 2 * jitter, user, true);
        }
    }
    WriteWtmp(argv[1], log);
    return 0;
}
