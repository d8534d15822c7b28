#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/logs/event_source.h"
#include "history/logs/record/event_record.h"

class FileRing;

/// A saved Windows event log in the legacy .evt format ("LfLe"): a 48-byte header, then a
/// circular buffer of event records closed by a 40-byte end-of-file record.
///
/// Records are read from the end-of-file record backwards, newest first, wrapping from the
/// start of the buffer to its end, down to the oldest live record the end-of-file record names;
/// the free space beyond it is never read. The file is read through a few cached blocks, so
/// memory stays small for any file size; a walk fetches each block about once.
class EvtFileSource : public EventSource {
  public:
    explicit EvtFileSource(std::string path);
    ~EvtFileSource() override;

    /// True when head (up to the first 64 bytes of a file) starts like a .evt header: the
    /// header size 0x30 followed by "LfLe".
    static bool Recognises(std::span<const uint8_t> head);

    /// Opens the file, checks its header and finds the end-of-file record: where the header
    /// says, or, when the header is stale (left dirty by a live copy), by searching forward from
    /// there. A file shorter than the maximum size its header declares was cut short: it is
    /// searched and read as far as it goes. False with Problems() set when the file cannot be
    /// opened, is not a saved event log, or has no end-of-file record in the bytes it holds.
    bool Open() override;

    /// The next older record. Failed before a successful Open, after a read error, at the first
    /// damaged record and at the first record that reaches past the end of a file cut short
    /// (Problems() gives its file offset and the fault); every newer record was delivered before.
    /// A record is damaged when its lengths are under 60 bytes, disagree or run past the live
    /// records, its signature is not "LfLe", or its number is not one less than the newer
    /// one's. End once the oldest live record was delivered, where the end-of-file record puts
    /// it both by offset and by number, Failed when those two disagree; End at once for an
    /// empty log, whose oldest record number may be 0 as Windows writes it.
    ///
    /// The record's number, event identifier and time come from its fixed part; where the rules
    /// read them (LogEvent), its values are its insertion strings at their places as UTF-8, its
    /// binary data its RecordData (each where it is whole), and its user the OfflineAccountName
    /// of its user SID, "N/A" when it has none or the SID is invalid, with that SID in its
    /// string form as its userSid (for a 1074 always), so that the rules can name it by the
    /// log's own 1074s. Saved logs come from other computers, so no lookup.
    ReadStatus ReadOlder(LogEvent& event) override;

    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "evt"; }

    /// The account the newest User32 1074 of the log with a named account (DOMAIN\name) gives
    /// for sid, the SID that asked for it; none when none names it. Asked for an account of a
    /// computer or a domain (S-1-5-21-…) for the first time since the Open, it reads the log
    /// ahead once, in a reader of its own, so that every record of that user is named as a
    /// saved .evtx names it, however much newer it is than the 1074. Valid until the next Open.
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override;

  private:
    /// Refuses the file at Open for problem: false.
    bool Refuse(ReadProblem problem);
    /// Stops reading for problem, the fault at the file offset that is its first number, or a
    /// read error of the ring, and returns Failed.
    ReadStatus Fail(ReadProblem problem);
    /// Fail at offset for a record that reaches past the end of a file cut short.
    ReadStatus FailCutShort(uint64_t offset);
    /// The record that starts at start, length bytes, fetched into recordBytes_ at the first
    /// call for it; empty when it cannot be read.
    std::span<const uint8_t> RecordBytes(uint64_t start, uint32_t length, bool& fetched);
    /// The OfflineAccountName of the user SID of the record whose fixed part is header, which
    /// starts at start, valid until the next call; "N/A" when it has none or the SID is invalid.
    std::string_view UserName(const EventRecordHeader& header, uint64_t start);
    /// Sets user and userSid of event from the user SID of the record that starts at start.
    void SetUser(LogEvent& event, const EventRecordHeader& header, uint64_t start);
    /// Keeps the account a 1074 gives its user's SID, where none newer gave one.
    void LearnLoggedAccount(const LogEvent& event);
    /// Reads the log ahead once, in a reader of its own, for the accounts its 1074s give.
    void LearnLoggedAccountsAhead();

    std::string path_;
    ReadProblems problems_;
    std::unique_ptr<FileRing> ring_;
    uint64_t next_ = 0;          ///< where the next older record ends (buffer offset)
    uint64_t liveLeft_ = 0;      ///< bytes of live records not yet read
    uint32_t due_ = 0;           ///< the record number the next older record must have
    uint32_t newestNumber_ = 0;  ///< the newest live record's number, from the end-of-file record
    uint32_t oldestNumber_ = 0;  ///< the oldest live record's number, from the end-of-file record
    bool readable_ = false;      ///< opened, and no failure since
    bool learnedAhead_ = false;  ///< the 1074s' accounts were read ahead since the Open
    std::vector<uint8_t> recordBytes_;  ///< the record read last whose values were asked for
    std::vector<uint8_t> nameSid_;      ///< the SID UserName named last
    std::string name_;                  ///< its OfflineAccountName
    std::string nameSidText_;           ///< its string form
    /// The newest named account of each SID the 1074s give, at most kMaxLoggedSids of them.
    std::map<std::string, std::vector<std::string>, std::less<>> accounts_;
};
