#include "memory_source.h"

#include <algorithm>
#include <random>
#include <utility>

MemorySource::MemorySource(std::vector<Entry> newestFirst, std::vector<std::string> users)
    : entries_(std::move(newestFirst)), users_(std::move(users)) {}

bool MemorySource::Open() {
    next_ = 0;
    return true;
}

ReadStatus MemorySource::ReadOlder(LogRecord& record) {
    if (next_ == entries_.size()) return ReadStatus::End;
    record = entries_[next_++].record;
    return ReadStatus::Record;
}

std::string MemorySource::UserOfLastRecord() { return users_[entries_[next_ - 1].user]; }

MemorySource MakeSyntheticLog(std::size_t recordCount, uint32_t seed) {
    std::vector<std::string> users = {"alice", "bob", "SYSTEM", "LOCAL SERVICE", "N/A"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> user(0, static_cast<int>(users.size()) - 1);
    std::uniform_int_distribution<int> other(1, 5000);

    // Built oldest first, as a machine writes it, then turned round.
    std::vector<MemorySource::Entry> entries;
    entries.reserve(recordCount);
    uint32_t t = 1577836800;  // 2020-01-01 00:00 UTC
    bool running = false;
    while (entries.size() < recordCount) {
        t += 1 + static_cast<uint32_t>(percent(random)) * 60;
        const int roll = percent(random);
        uint32_t id = static_cast<uint32_t>(other(random));
        uint8_t who = 0;
        if (roll < 2) {
            // Boots and shutdowns alternate, with a crash (no shutdown) now and then.
            id = running && roll == 0 ? 6006 : 6005;
            running = id == 6005;
        } else if (roll < 6) {
            id = 7035;
            who = static_cast<uint8_t>(user(random));
        }
        entries.push_back({{id, t}, who});
    }
    std::reverse(entries.begin(), entries.end());
    return MemorySource(std::move(entries), std::move(users));
}
