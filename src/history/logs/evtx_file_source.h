#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/logs/event_source.h"
#include "history/logs/evtx_event_xml.h"

namespace evtx_library {
class File;
}

/// A saved Windows XML event log (.evtx, Windows Vista and later), read through libevtx.
///
/// libevtx gives the records in file order, which a log that has wrapped does not keep in time
/// order, so the whole file is read before the first record is given, and the records that
/// matter are then given newest first by their EventRecordID. Only those are rendered and read:
/// the events that IsSessionEvent keeps, among them the User32 shutdown records
/// (kUser32Shutdown), which also give the account of a SID. Record numbers, times and values come
/// from each record's own XML as libevtx renders it, since its header accessors disagree with it on
/// real files.
class EvtxFileSource : public EventSource {
  public:
    explicit EvtxFileSource(std::string path);
    /// The same for a file already opened to look at its head (size bytes long): the first Open
    /// reads that stream rather than opening the file again.
    EvtxFileSource(std::string path, std::ifstream opened, uint64_t size);
    ~EvtxFileSource() override;

    /// True when head (up to the first 64 bytes of a file) starts with the signature
    /// "ElfFile" and its NUL.
    static bool Recognises(std::span<const uint8_t> head);

    /// Opens the file through libevtx, which checks its header and walks its chunks. False with
    /// Problem() set when it cannot be opened, holds a record that libevtx cannot be given
    /// safely (EvtxRecordsAreSafe), or libevtx does not take it.
    bool Open() override;

    /// The next older record that matters. The first call reads the whole file, telling its
    /// progress in records. End after the oldest; Failed instead when something was amiss, with
    /// Problem() saying what, once every record that could be read has been given: libevtx
    /// found the file damaged (a checksum fails, chunks are missing), could not give a record,
    /// or a record that matters has no record number or a time outside 1970 to 2106. Records
    /// libevtx recovers from free space are not read.
    ReadStatus ReadOlder(LogRecord& record) override;

    /// The account of the record's own user (System/Security@UserID) by AccountOfSid alone;
    /// "N/A" when it has none.
    std::string UserOfLastRecord() override;
    /// The record's own user (System/Security@UserID); nothing when it has none.
    std::optional<std::string> UserSidOfLastRecord() override;
    /// The record's event data value by name, or by place where its values have no names.
    std::optional<std::string> ValueOfLastRecord(const event_codes::EventValue& value) override;
    /// The record's EventData/Binary; nothing when it has none.
    std::optional<std::vector<uint8_t>> BinaryOfLastRecord() override;
    /// The kShutdownAccount values of the shutdown records whose user sid is, newest first by
    /// EventRecordID.
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override;

    std::string Problem() const override { return problem_; }
    const char* Kind() const override { return "evtx"; }

    /// The EventRecordID of the record last read; nothing when none is held.
    std::optional<uint64_t> LastRecordId() const;

  private:
    struct Kept {
        std::string provider;
        uint16_t code = 0;
        uint32_t time = 0;
        EvtxEventXml xml;
    };

    /// Reads every record into kept_ and accounts_; sets problem_ when anything was amiss.
    void ReadAll();
    /// Keeps the record at index when it matters, a shutdown record in shutdowns; counts it when
    /// libevtx cannot give it or it cannot be placed.
    void ReadRecord(int index, std::vector<Kept>& shutdowns);

    std::string path_;
    std::ifstream stream_;  ///< the file while it is read, for the checks of our own
    uint64_t size_ = 0;
    std::string problem_;
    std::unique_ptr<evtx_library::File> file_;
    bool readAll_ = false;
    std::vector<Kept> kept_;  ///< the records that matter, newest first once read
    std::size_t next_ = 0;    ///< the next of kept_ to give
    const Kept* last_ = nullptr;
    /// SID to the accounts its shutdown records give, newest first
    std::map<std::string, std::vector<std::string>, std::less<>> accounts_;
    uint64_t unreadable_ = 0, unplaced_ = 0;  ///< records not given, and why
    std::string firstUnreadable_;
};
