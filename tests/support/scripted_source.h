#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/event_source.h"

/// A source that hands out a fixed list of records, newest first, then ends or fails.
class ScriptedSource : public EventSource {
  public:
    struct Entry {
        uint32_t eventId;
        uint32_t time;
        std::string user;  ///< what the account lookup gives for this record
    };

    explicit ScriptedSource(std::vector<Entry> newestFirst, bool opens = true,
                            bool failsAtEnd = false)
        : entries_(std::move(newestFirst)), opens_(opens), failsAtEnd_(failsAtEnd) {}

    bool Open() override { return opens_; }
    ReadStatus ReadOlder(LogRecord& record) override {
        if (next_ >= entries_.size()) return failsAtEnd_ ? ReadStatus::Failed : ReadStatus::End;
        current_ = next_++;
        record.EventID = entries_[current_].eventId;
        record.TimeGenerated = entries_[current_].time;
        return ReadStatus::Record;
    }
    std::string UserOfLastRecord() override {
        ++lookups;
        return entries_[current_].user;
    }
    std::string Problem() const override {
        return opens_ ? (failsAtEnd_ ? "stopped" : "") : "cannot open";
    }
    const char* Kind() const override { return "scripted"; }

    int lookups = 0;

  private:
    std::vector<Entry> entries_;
    bool opens_, failsAtEnd_;
    std::size_t next_ = 0, current_ = 0;
};
