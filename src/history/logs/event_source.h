#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "history/logs/log_event.h"
#include "history/logs/read_problem.h"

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

    /// Reads the next older record into event, every field of it set anew (LogEvent says
    /// which are filled for which records); it may reuse the buffers event holds. What event
    /// holds is of no use unless the answer is Record.
    virtual ReadStatus ReadOlder(LogEvent& event) = 0;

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

    /// Opens the log and gives the computer its newest record names (LogEvent::computer): here
    /// by reading that record; a reader that would read much more before it finds the name
    /// otherwise. Empty when it names none or cannot be read. Open again before reading on.
    virtual std::string NewestComputer();

    /// A short name for the kind of log, such as "system", "evt", "evtx" or "wtmp".
    virtual const char* Kind() const = 0;

    /// The account name of a SID in its string form ("S-1-5-21-..."), as a record's value
    /// gives it: here without a lookup (OfflineAccountName), "N/A" for text that is no valid
    /// SID. The live log looks it up.
    virtual std::string AccountOfSid(std::string_view sid);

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
