#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "history/logs/event_source.h"
#include "history/logs/live/event_log_api.h"

/// The account name, without its domain, of a record's user SID (record: the fixed and variable
/// part as read) through the account lookup of api on the local computer. "N/A" when the record
/// carries no valid SID lying wholly within it (then no lookup is made), or the lookup fails.
std::string LookupEventUser(std::span<const uint8_t> record, EventLogApi& api);

/// The account name, without its domain, of a valid SID through the account lookup of api on
/// the local computer; "N/A" when the lookup fails.
std::string LookupAccount(std::span<const uint8_t> sid, EventLogApi& api);

/// The System event log of the local computer, read newest first one record at a time through
/// api: each read asks for the fixed part of a record (56 bytes) and, when the log answers that
/// the record is larger, grows the buffer to exactly that size and asks again. It reports the
/// records read every 1,024, with no total, since the calls tell none. The buffer is
/// released and the handle closed as soon as reading ends, or when the source is destroyed.
class SystemLogSource : public EventSource {
  public:
    /// api must outlive the source.
    explicit SystemLogSource(EventLogApi& api);
    ~SystemLogSource() override;
    SystemLogSource(const SystemLogSource&) = delete;
    SystemLogSource& operator=(const SystemLogSource&) = delete;

    /// Opens "System" on the local computer; a source opened before is closed first.
    bool Open() override;
    /// Record for a valid record, End at error 38, Failed for any other error or a record that
    /// does not fit what was read. After End or Failed it keeps answering the same. The
    /// record's source name is its provider (empty when it has none that is whole), its values
    /// its insertion strings at their places, its binary data its RecordData (each where it is
    /// whole), and its user the looked-up account of its user SID, looked up only where the
    /// rules read it (RulesReadUser): "N/A" when the record has no valid SID (then no lookup is
    /// made) or the lookup fails.
    ReadStatus ReadOlder(LogEvent& event) override;
    /// The looked-up account of the SID sid writes; "N/A" when it is no valid SID (then no
    /// lookup is made) or the lookup fails.
    std::string AccountOfSid(std::string_view sid) override;
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "system"; }

    /// Bytes the read buffer holds now; 0 before Open and once reading has ended.
    std::size_t BufferBytes() const { return buffer_.size(); }

  private:
    /// Ends reading with status, and problems (none for End).
    ReadStatus Stop(ReadStatus status, ReadProblems problems);
    void Release();

    EventLogApi& api_;
    EventLogApi::Handle log_ = nullptr;
    std::vector<uint8_t> buffer_;
    ReadStatus final_ = ReadStatus::Failed;  ///< what ReadOlder answers while no log is open
    uint64_t recordsRead_ = 0;               ///< since Open, for the progress reported
    ReadProblems problems_;
};
