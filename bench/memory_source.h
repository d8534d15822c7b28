#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history/event_source.h"

/// A log held in memory, newest record first, that starts over at every Open: the pairing rules
/// can then be timed without any file or decoding cost.
class MemorySource : public EventSource {
  public:
    struct Entry {
        LogRecord record;
        uint8_t user = 0;  ///< index into the users table
    };

    MemorySource(std::vector<Entry> newestFirst, std::vector<std::string> users);

    bool Open() override;
    ReadStatus ReadOlder(LogRecord& record) override;
    std::string UserOfLastRecord() override;
    std::string Problem() const override { return {}; }
    const char* Kind() const override { return "memory"; }

  private:
    std::vector<Entry> entries_;
    std::vector<std::string> users_;
    std::size_t next_ = 0;
};

/// recordCount records of a made-up machine, newest first: about 2% boots and clean shutdowns
/// (a crash leaves a boot without one now and then), 4% service-control (7035) records with a
/// mix of kept and filtered accounts, and other events for the rest. The same for the same seed.
MemorySource MakeSyntheticLog(std::size_t recordCount, uint32_t seed);
