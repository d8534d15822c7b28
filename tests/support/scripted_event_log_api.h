#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/live/event_log_api.h"

/// An event log kept in memory that answers the calls the way Windows documents them: a read
/// too small for the next record fails with 122 and the record's size, a read past the oldest
/// record fails with endError. Every call is recorded for the test to check.
class ScriptedEventLogApi : public EventLogApi {
  public:
    /// What one read answers instead of the log, when queued in replies.
    struct Reply {
        bool ok = false;
        uint32_t error = 0;
        uint32_t bytesRead = 0;
        uint32_t bytesNeeded = 0;
        std::vector<uint8_t> bytes;  ///< copied to the buffer, cut to the bytes asked for
    };
    struct ReadCall {
        Handle log;
        uint32_t flags, recordOffset, bytesToRead;
    };
    struct LookupCall {
        std::vector<uint8_t> sid;
        uint32_t nameSize, domainSize;
    };

    explicit ScriptedEventLogApi(std::vector<std::vector<uint8_t>> newestFirst = {})
        : records(std::move(newestFirst)) {}

    Handle Open(const char* sourceName) override;
    bool Read(Handle log, uint32_t flags, uint32_t recordOffset, uint8_t* buffer,
              uint32_t bytesToRead, uint32_t& bytesRead, uint32_t& bytesNeeded) override;
    uint32_t LastError() override { return lastError; }
    bool LookupAccountOfSid(std::span<const uint8_t> sid, char* name, uint32_t& nameSize,
                            char* domain, uint32_t& domainSize) override;
    void Close(Handle log) override;

    // The log.
    std::vector<std::vector<uint8_t>> records;  ///< newest first
    bool opens = true;
    uint32_t openError = 2;     ///< what LastError gives when the log does not open
    uint32_t endError = 38;     ///< what a read past the oldest record fails with
    std::deque<Reply> replies;  ///< answered first, one per read, before the log is read on
    std::map<std::vector<uint8_t>, std::string> accounts;  ///< SID bytes to account name

    // What was called.
    std::vector<std::string> opened;
    std::vector<ReadCall> reads;
    std::vector<LookupCall> lookups;
    std::vector<Handle> closed;
    uint32_t lastError = 0;

    /// The handle Open gives.
    Handle handle() { return &next_; }

  private:
    std::size_t next_ = 0;
};
