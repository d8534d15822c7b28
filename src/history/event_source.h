#pragma once

#include <cstdint>
#include <string>

/// What the pairing rules need of one log record.
struct LogRecord {
    uint32_t EventID = 0;        ///< only the low 16 bits are the event code
    uint32_t TimeGenerated = 0;  ///< seconds since 1970-01-01 UTC, unsigned
};

enum class ReadStatus {
    Record,  ///< the next older record was read
    End,     ///< no older record is left
    Failed,  ///< reading stopped early; Problem() says where and why
};

/// A log read from its newest record to its oldest.
class EventSource {
  public:
    virtual ~EventSource() = default;

    /// Opens the log. False when it cannot be opened or is not a log; Problem() says why.
    virtual bool Open() = 0;

    /// Reads the next older record into record.
    virtual ReadStatus ReadOlder(LogRecord& record) = 0;

    /// The account name of the user of the record last read (asked only for event 7035), or
    /// "N/A" when it has none or it cannot be found.
    virtual std::string UserOfLastRecord() = 0;

    /// Why Open failed or why reading stopped early; empty otherwise.
    virtual std::string Problem() const = 0;

    /// "system", "evt" or "wtmp".
    virtual const char* Kind() const = 0;
};
