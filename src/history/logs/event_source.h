#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/read_problem.h"

/// What the pairing rules need of one log record.
struct LogRecord {
    uint32_t EventID = 0;        ///< only the low 16 bits are the event code
    uint32_t TimeGenerated = 0;  ///< seconds since 1970-01-01 UTC, unsigned
    /// Who wrote the record: the event's provider, or the live log's source name; valid until
    /// the next read. Empty where the log does not say (wtmp) or its reader does not read it
    /// (.evt).
    std::string_view Provider;
};

/// Where the user of a login record logged in: a wtmp login's terminal (ut_line) and remote
/// host (ut_host), each empty when the record leaves it empty.
struct LoginPlace {
    std::string terminal, host;
};

/// How far reading has come: done of total units (records or bytes, as the source counts);
/// total is 0 when it is not known.
using ReadProgress = std::function<void(uint64_t done, uint64_t total)>;

enum class ReadStatus {
    Record,  ///< the next older record was read
    End,     ///< no older record is left
    Failed,  ///< reading stopped early; Problems() says where and why
};

/// A log read from its newest record to its oldest.
class EventSource {
  public:
    virtual ~EventSource() = default;

    /// Opens the log. False when it cannot be opened or is not a log; Problems() says why.
    virtual bool Open() = 0;

    /// Reads the next older record into record.
    virtual ReadStatus ReadOlder(LogRecord& record) = 0;

    /// The account name of the user of the record last read (asked only for event 7035 whose
    /// user UserSidOfLastRecord does not give), or "N/A" when it has none or it cannot be found.
    virtual std::string UserOfLastRecord() = 0;

    /// Why Open failed or why reading stopped early (Failed); after End, what the reader
    /// skipped of a log it read to its end (a partial record at the end of a wtmp); empty
    /// otherwise.
    virtual const ReadProblems& Problems() const = 0;

    /// The UTC stamp of the log's newest record, for a reader that does not give every record
    /// (an .evtx gives only the records that count), once the log is read; nothing where the
    /// newest record read is the log's newest.
    virtual std::optional<uint32_t> NewestStamp() const { return std::nullopt; }

    /// The log a saved file says it holds (the Channel of an .evtx's records, such as
    /// "System" or "Security"); empty where the log does not say.
    virtual std::string Channel() const { return {}; }

    /// A short name for the kind of log, such as "system", "evt", "evtx" or "wtmp".
    virtual const char* Kind() const = 0;

    /// Value `value` of the record last read, as the log gives it; nothing when the record has
    /// no such value or the log keeps no values (wtmp). Asked only for the events of
    /// event_codes.h that carry one.
    virtual std::optional<std::string> ValueOfLastRecord(const event_codes::EventValue& value);

    /// The account name of a SID in its string form ("S-1-5-21-..."), as a record's value
    /// gives it: here without a lookup (OfflineAccountName), "N/A" for text that is no valid
    /// SID. The live log looks it up.
    virtual std::string AccountOfSid(std::string_view sid);

    /// The binary data of the record last read (an EVENTLOGRECORD's data, an .evtx event's
    /// EventData/Binary); nothing when it has none or the log keeps none (wtmp). Asked only for
    /// the events whose rules read it.
    virtual std::optional<std::vector<uint8_t>> BinaryOfLastRecord();

    /// Where the user of the record last read logged in; empty where the log does not say (every
    /// log but wtmp).
    virtual LoginPlace LoginPlaceOfLastRecord();

    /// The SID, in its string form, of the user of the record last read, where the log writes
    /// it so (a saved .evtx); nothing elsewhere, where UserOfLastRecord alone names that user.
    virtual std::optional<std::string> UserSidOfLastRecord();

    /// The accounts the log's own records give for sid, as they write them (DOMAIN\name),
    /// newest first; valid until the next Open. None here: only a saved .evtx keeps such
    /// records.
    virtual std::span<const std::string> LoggedAccountsOfSid(std::string_view sid);

    /// Where the source tells how far it has come, while it reads for long (a saved .evtx, which
    /// is read whole before its newest record is given); it may never be called.
    void SetProgress(ReadProgress progress) { progress_ = std::move(progress); }

    /// A flag another thread raises to have reading stop soon: the scan looks at it between
    /// records, a source that reads long before its first record between its own steps. It
    /// must outlive the reading; nothing stops it without one.
    void SetCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

  protected:
    void ReportProgress(uint64_t done, uint64_t total) const {
        if (progress_) progress_(done, total);
    }

  private:
    ReadProgress progress_;
    const std::atomic<bool>* cancel_ = nullptr;
};
