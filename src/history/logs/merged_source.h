#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/logs/event_source.h"

/// The logs of one computer read as one: a live log beside its archives, or copies of it. Their
/// records come newest first by time, each once: a record that another log has given already
/// (the same record in an archive, or in a copy) is skipped. A log that cannot be opened or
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

    /// threads: how many logs are opened and read to their first record at once (0: as many
    /// as the cores), which is where a saved .evtx is read whole.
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
        LogEvent head;        ///< its next record, while live
        bool live = false;    ///< opened, and head holds a record not yet given
        bool failed = false;  ///< it did not open or stopped early
        uint32_t newest = 0;  ///< the time of its first record
        bool anyRecord = false;
    };

    /// Reads lane's next record into its head; at its end, keeps what its log told.
    void Advance(Lane& lane);
    /// The lane whose head goes next: the newest by time, then by record number, then the
    /// first given; nothing when every lane is read out.
    Lane* Next();
    /// Gathers what every log told, each problem naming its file.
    void GatherProblems();

    std::vector<Lane> lanes_;
    unsigned threads_;
    /// Every record given, by its identity (RecordIdentity), with the lane that gave it first:
    /// a record the same log holds twice is given twice, one another log gave is not.
    std::unordered_map<std::string, std::size_t> given_;
    std::optional<uint32_t> newestGiven_;
    ReadProblems problems_;
};

/// What makes a record the same record in two logs: its number and time where the log numbers
/// its records, else every value of the event.
std::string RecordIdentity(const LogEvent& event);
