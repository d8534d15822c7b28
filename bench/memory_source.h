#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// A log held in memory, newest record first.
struct MemoryLog {
    struct Entry {
        uint32_t eventId = 0;
        uint32_t time = 0;
        uint8_t user = 0;  ///< index into users
    };
    std::vector<Entry> newestFirst;
    std::vector<std::string> users;
};

/// Reads a MemoryLog, which must outlive it, from the start at every Open: the pairing rules and
/// the window can then be timed without any file or decoding cost.
class MemorySource : public EventSource {
  public:
    explicit MemorySource(const MemoryLog& log) : log_(log) {}

    bool Open() override;
    ReadStatus ReadOlder(LogEvent& event) override;
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "memory"; }

  private:
    const MemoryLog& log_;
    std::size_t next_ = 0;
    ReadProblems problems_;  ///< none: a log in memory reads whole
};

/// The log of sessionCount sessions of a made-up machine, the same for the same seed. Each
/// session is a boot, about 70 other events, two or three service-control (7035) records with a
/// mix of kept and filtered accounts, and a clean shutdown, except that one in ten ends in a
/// crash with none: boots and shutdowns make about 2% of the records.
MemoryLog MakeSyntheticLog(std::size_t sessionCount, uint32_t seed);
