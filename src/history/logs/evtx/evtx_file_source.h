#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/logs/event_source.h"
#include "history/logs/evtx/evtx_event.h"
#include "history/logs/evtx/evtx_kept_events.h"
#include "history/logs/read_problem.h"

class EvtxChunk;

/// The faults of a damaged .evtx told one by one; those beyond are only counted.
inline constexpr std::size_t kEvtxMostFaultsTold = 8;

/// A saved Windows XML event log (.evtx, Windows Vista and later), read by its own layout:
/// the file header, then 64 KiB chunks of records whose events are binary XML (EvtxChunk,
/// EvtxBinaryXml).
///
/// The chunks are in file order, which a log that has wrapped does not keep in time order, so
/// the whole file is read before the first record is given, and the records that matter are
/// then given newest first by their EventRecordID: the events that IsSessionEvent keeps, among them
/// the User32 shutdown records (kUser32Shutdown), which also give the account of a SID. Record
/// numbers, times and values come from each record's event (System/EventRecordID,
/// System/TimeCreated@SystemTime).
///
/// A header behind the chunks in use (its chunk count, last record and dirty flag, as a copy
/// of a log in use has them) is no fault: the chunks that are there are read. Damage is what
/// the file's own checks show: a checksum that fails (file header, a chunk's header, a chunk's
/// records), a block that is not a chunk among the chunks in use, a record that does not
/// parse or breaks a bound of EvtxBinaryXml, records missing from a chunk's own range, a chunk
/// that repeats the records of another, a file cut short. So are events that matter past what
/// the file's events that matter may hold decoded (kEvtxFileKeptBytes), which are left out. Each
/// is told with what was lost.
///
/// A record is decoded no further than its event code when no event of that code counts (and
/// than its channel while no record before has named one), and of the events that count only
/// what the rules read is kept (EvtxKeptEvents).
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

    /// Opens the file and reads its header. False with Problems() set when it cannot be opened
    /// or is shorter than its header.
    bool Open() override;

    /// The next older record that matters. The first call reads the whole file, telling its
    /// progress in chunks. End after the oldest; Failed instead when something was amiss, with
    /// Problems() saying what, once every record that could be read has been given: the damage
    /// above, or a record that matters has no record number or a time outside 1970 to 2106.
    /// Records left in a chunk's free space are not read.
    /// The event gives its provider, code (the low 16 bits of System/EventID), record number,
    /// time, user (System/Security@UserID, as userSid), computer, the values its code carries
    /// (event data values by name, or by place where its values have no names) and, for the
    /// events whose binary data the rules read (RulesReadBinary), EventData/Binary.
    ReadStatus ReadOlder(LogEvent& event) override;

    /// Opens the file and finds its newest record's computer from the chunk that holds it
    /// alone (EvtxNewestComputer).
    std::string NewestComputer() override;

    /// The kShutdownAccount values of the shutdown records whose user sid is, newest first by
    /// EventRecordID.
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override;

    /// What was amiss, oldest found first: each fault one problem, or a problem followed by
    /// its cause and what it lost (ProblemsText joins them into one sentence); at most
    /// kEvtxMostFaultsTold faults, then EvtxMoreFaults with the count of the others.
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "evtx"; }
    /// The Channel of the first record that gives one, once the file is read (at the first
    /// ReadOlder).
    std::string Channel() const override { return channel_; }
    /// The newest time a record of the file was written, counted or not.
    std::optional<uint32_t> NewestStamp() const override { return newestWritten_; }

  private:
    std::string channel_;
    std::optional<uint32_t> newestWritten_;
    /// What a User32 shutdown record tells of its user's account.
    struct ShutdownAccount {
        uint64_t recordId = 0;
        std::string sid, account;
    };
    /// A chunk that could not be read, told once the sound chunks around it are known.
    struct Lost {
        ReadProblems what;              ///< what is wrong with it, leading into what it lost
        std::optional<uint64_t> after;  ///< the last record of the sound chunk before it
    };

    /// Reads every chunk into kept_ and accounts_; sets problems_ when anything was amiss.
    void ReadAll();
    /// Reads the records of a sound chunk, the index-th of the file.
    void ReadChunk(uint64_t index, const EvtxChunk& chunk, std::vector<ShutdownAccount>& shutdowns);
    /// Keeps event, of record id, when it matters and the events kept leave room for it; the
    /// account a shutdown record gives in shutdowns.
    void Keep(const EvtxEvent& event, uint64_t id, std::vector<ShutdownAccount>& shutdowns);
    /// Tells the chunks in lost, whose records lie between after and before.
    void TellLost(std::vector<Lost>& lost, std::optional<uint64_t> before);
    /// A fault of the file: a problem, or one followed by its cause and what it lost; each
    /// problem of it named as this file's.
    void Fault(ReadProblems fault);
    /// Refuses the file for problem; false.
    bool Refuse(ReadProblem problem);

    std::string path_;
    std::ifstream stream_;  ///< the file while it is read
    uint64_t size_ = 0;
    std::vector<uint8_t> header_;
    ReadProblems problems_;
    bool open_ = false, readAll_ = false;
    EvtxKeptEvents kept_;   ///< the records that matter, newest first once read
    std::size_t next_ = 0;  ///< the next of kept_ to give
    /// SID to the accounts its shutdown records give, newest first
    std::map<std::string, std::vector<std::string>, std::less<>> accounts_;
    std::vector<ReadProblems> faults_;      ///< the first kEvtxMostFaultsTold
    uint64_t untold_ = 0;                   ///< the faults after them
    uint64_t unparsed_ = 0, unplaced_ = 0;  ///< records not given, and why
    uint64_t fileKept_ = 0;                 ///< the bytes the events that matter held decoded
    /// Events that matter left out once the file's events that matter held all they may: how
    /// many, and the first of them.
    struct LeftOut {
        uint64_t count = 0, first = 0;
    };
    LeftOut leftOut_;
    /// The first record that does not parse: its identifier and file offset, and why.
    uint64_t firstUnparsedId_ = 0, firstUnparsedOffset_ = 0;
    ReadProblem firstUnparsed_;
};
