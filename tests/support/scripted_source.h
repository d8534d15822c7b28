#pragma once

#include <cerrno>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/logs/event_source.h"

/// A source that hands out a fixed list of records, newest first, then ends or fails. A record
/// may carry what a saved .evtx gives of it: its provider, named values, binary data and user
/// SID.
class ScriptedSource : public EventSource {
  public:
    struct Entry {
        uint32_t eventId;
        uint32_t time;
        std::string user;  ///< what the account lookup gives for this record
        std::string provider = {};
        std::vector<std::pair<std::string, std::string>> values = {};  ///< by name
        std::optional<std::vector<uint8_t>> binary = std::nullopt;
        std::optional<std::string> userSid = std::nullopt;
    };

    explicit ScriptedSource(std::vector<Entry> newestFirst, bool opens = true,
                            bool failsAtEnd = false)
        : entries_(std::move(newestFirst)), opens_(opens), failsAtEnd_(failsAtEnd) {}

    bool Open() override { return opens_; }
    ReadStatus ReadOlder(LogRecord& record) override {
        if (next_ >= entries_.size()) return failsAtEnd_ ? ReadStatus::Failed : ReadStatus::End;
        current_ = next_++;
        record.EventID = entries_[current_].eventId;
        record.TimeGenerated = entries_[current_].time;
        record.Provider = entries_[current_].provider;
        return ReadStatus::Record;
    }
    std::string UserOfLastRecord() override {
        ++lookups;
        return entries_[current_].user;
    }
    std::optional<std::string> ValueOfLastRecord(const event_codes::EventValue& value) override {
        for (const auto& [name, text] : entries_[current_].values) {
            if (name == value.name) return text;
        }
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> BinaryOfLastRecord() override {
        return entries_[current_].binary;
    }
    std::optional<std::string> UserSidOfLastRecord() override { return entries_[current_].userSid; }
    /// The name accounts gives a SID, else the SID itself.
    std::string AccountOfSid(std::string_view sid) override {
        const auto found = accounts.find(std::string(sid));
        return found != accounts.end() ? found->second : std::string(sid);
    }
    /// A missing file's CannotOpen when it does not open, ReadingStopped when it fails at its
    /// end.
    const ReadProblems& Problems() const override {
        static const ReadProblems kCannotOpen = {
            SystemErrorProblem(ProblemCode::CannotOpen, ENOENT)};
        static const ReadProblems kStopped = {{ProblemCode::ReadingStopped}};
        static const ReadProblems kNone;
        return opens_ ? (failsAtEnd_ ? kStopped : kNone) : kCannotOpen;
    }
    const char* Kind() const override { return "scripted"; }

    int lookups = 0;
    std::map<std::string, std::string> accounts;

  private:
    std::vector<Entry> entries_;
    bool opens_, failsAtEnd_;
    std::size_t next_ = 0, current_ = 0;
};
