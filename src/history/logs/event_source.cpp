/*
 * Default answers for sources without their own: a SID is named from its parsed bytes, and the
 * newest computer comes from opening the log and reading one record.
 */
#include "history/logs/event_source.h"

#include "history/logs/record/event_record.h"
#include "history/logs/record/sid_text.h"

std::string EventSource::AccountOfSid(std::string_view sid) {
    const auto bytes = SidFromString(sid);
    return bytes ? OfflineAccountName(*bytes) : kNoAccountName;
}

std::span<const std::string> EventSource::LoggedAccountsOfSid(std::string_view) { return {}; }

std::string EventSource::NewestComputer() {
    LogEvent newest;
    if (!Open() || ReadOlder(newest) != ReadStatus::Record) return {};
    return newest.computer;
}
