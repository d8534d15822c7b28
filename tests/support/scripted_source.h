#pragma once

#include <cerrno>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
        std::string user;  ///< the account name the log gives for this record's user
        std::string provider = {};
        std::vector<std::pair<std::string, std::string>> values = {};  ///< by name
        std::optional<std::vector<uint8_t>> binary = std::nullopt;
        std::string userSid = {};  ///< none when empty
        std::optional<uint64_t> recordNumber = std::nullopt;
    };

    explicit ScriptedSource(std::vector<Entry> newestFirst, bool opens = true,
                            bool failsAtEnd = false)
        : entries_(std::move(newestFirst)), opens_(opens), failsAtEnd_(failsAtEnd) {}

    bool Open() override { return opens_; }
    ReadStatus ReadOlder(LogEvent& event) override {
        if (next_ >= entries_.size()) return failsAtEnd_ ? ReadStatus::Failed : ReadStatus::End;
        const Entry& entry = entries_[next_++];
        event.Clear();
        event.eventId = entry.eventId;
        event.time = entry.time;
        event.provider = entry.provider;
        event.user = entry.user;
        event.userSid = entry.userSid;
        FillEventValues(event, [&](const event_codes::EventValue& value) {
            for (const auto& [name, text] : entry.values) {
                if (name == value.name) return std::optional<std::string_view>(text);
            }
            return std::optional<std::string_view>();
        });
        event.binary = entry.binary;
        event.recordNumber = entry.recordNumber;
        return ReadStatus::Record;
    }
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

    std::map<std::string, std::string> accounts;

  private:
    std::vector<Entry> entries_;
    bool opens_, failsAtEnd_;
    std::size_t next_ = 0;
};
