#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/logs/event_source.h"

/// What makes a record the same record in two logs: its number and time where the log numbers
/// its records, else every value of the event. Two identities compare whole only where their
/// hashes match.
struct RecordIdentity {
    bool numbered = false;
    uint64_t number = 0;
    uint32_t time = 0;
    std::string values;  ///< every value of an unnumbered record, each marked off; else empty
    std::size_t hash = 0;

    bool operator==(const RecordIdentity& other) const {
        return hash == other.hash && numbered == other.numbered && number == other.number &&
               time == other.time && values == other.values;
    }
    struct Hash {
        std::size_t operator()(const RecordIdentity& identity) const { return identity.hash; }
    };
};

/// The identity of event's record.
RecordIdentity IdentityOf(const LogEvent& event);

/// The logs of one computer read as one: a live log beside its archives, or copies of it. Their
/// records come newest first by time, each once: a record that another log has given already
/// (the same record in an archive, or in a copy) is skipped. Each record names the log that
/// gave it (LogEvent::log, its place among the logs given). A log that cannot be opened or
/// stops early leaves the others to be read; its problems, each naming its file, are told once
/// the others are read out, and reading then ends Failed.
class MergedSource : public EventSource {
  public:
    /// One of the logs, and the file it is read from, which its problems name where they do
    /// not name one themselves.
    struct Log {
        std::string file;
        std::unique_ptr<EventSource> source;
    };

    /// threads: how many logs are opened and read ahead at once (0: as many as the cores), which
    /// is where their records are decoded; the records given are the same for any number.
    explicit MergedSource(std::vector<Log> logs, unsigned threads = 1);

    /// Opens every log. False, with the problems of each, only when none opens.
    bool Open() override;
    ReadStatus ReadOlder(LogEvent& event) override;
    /// The problems of every log that failed or skipped a part, in the order the logs were
    /// given.
    const ReadProblems& Problems() const override { return problems_; }
    /// The newest stamp of any log, where it is newer than the newest record given.
    std::optional<uint32_t> NewestStamp() const override;
    /// The first log's channel.
    std::string Channel() const override;
    /// The first log's kind.
    const char* Kind() const override;
    /// The first log's answer: the logs of one computer name its accounts alike.
    std::string AccountOfSid(std::string_view sid) override;
    /// The accounts of the first log that names any.
    std::span<const std::string> LoggedAccountsOfSid(std::string_view sid) override;

  private:
    struct Lane {
        std::string file;
        std::unique_ptr<EventSource> log;
        /// Its next records, read ahead, newest first: count of them from slots[first] on, round
        /// the ring. A slot given or dropped keeps its texts' buffers for the record read into
        /// it next, so that reading ahead neither frees nor allocates them anew.
        std::vector<LogEvent> slots;
        std::size_t first = 0, count = 0;
        /// The next record's time and number (0 for none), while count is not 0: the merge
        /// compares these for every record it gives, without reaching into the slots.
        uint32_t headTime = 0;
        uint64_t headNumber = 0;
        bool ended = false;   ///< its log has given its last record, or did not open
        bool failed = false;  ///< it did not open or stopped early
        uint32_t newest = 0;  ///< the time of its first record
        bool anyRecord = false;
    };

    /// The lane's next record; count must not be 0.
    static LogEvent& Front(Lane& lane) { return lane.slots[lane.first]; }
    /// Lets go of the lane's next record, its slot kept for one read later.
    static void PopFront(Lane& lane);
    /// Keeps the time and number of the lane's next record; count must not be 0.
    static void KeepHead(Lane& lane);

    /// A record given, for the duplicate check: the lane that gave it and its time.
    struct Given {
        std::size_t lane;
        uint32_t time;
    };

    /// Reads up to count of lane's next records ahead; at its end, keeps what its log told.
    void ReadAhead(Lane& lane, std::size_t count);
    /// Reads ahead every lane that runs low, side by side, once one has none left.
    void Refill();
    /// The lane whose next record goes next: the newest by time, then by record number, then
    /// the first given; nothing when every lane is read out.
    Lane* Next();
    /// Keeps identity as given by lane, and forgets the records no other log can repeat.
    void Remember(RecordIdentity identity, std::size_t lane, uint32_t time);
    /// Gathers what every log told, each problem naming its file.
    void GatherProblems();

    std::vector<Lane> lanes_;
    unsigned threads_;
    std::size_t batch_;  ///< how many records a lane reads ahead at a time
    /// The records given lately, by their identity (RecordIdentity), with the lane that gave
    /// each first: a record the same log holds twice is given twice, one another log gave is
    /// not. Logs give their records in time order, so another log can repeat only a record of
    /// the second being given; one whose clock went back gives older times again, so the last
    /// kRecentRecords given are kept as well.
    std::unordered_map<RecordIdentity, Given, RecordIdentity::Hash> given_;
    std::deque<RecordIdentity> givenOrder_;  ///< the identities of given_, oldest given first
    std::optional<uint32_t> newestGiven_;
    uint32_t lastGiven_ = 0;
    ReadProblems problems_;
};
