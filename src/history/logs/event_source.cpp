#include "history/logs/event_source.h"

#include "history/logs/record/event_record.h"
#include "history/logs/record/sid_text.h"

std::optional<std::string> EventSource::ValueOfLastRecord(const event_codes::EventValue&) {
    return std::nullopt;
}

std::string EventSource::AccountOfSid(std::string_view sid) {
    const auto bytes = SidFromString(sid);
    return bytes ? OfflineAccountName(*bytes) : kNoAccountName;
}

std::optional<std::vector<uint8_t>> EventSource::BinaryOfLastRecord() { return std::nullopt; }

LoginPlace EventSource::LoginPlaceOfLastRecord() { return {}; }

std::optional<std::string> EventSource::UserSidOfLastRecord() { return std::nullopt; }

std::span<const std::string> EventSource::LoggedAccountsOfSid(std::string_view) { return {}; }
