/*
 * Empties an event between records and tells readers, from its code and values, which costlier
 * parts to fetch.
 */
#include "history/logs/log_event.h"

void LogEvent::Clear() {
    provider.clear();
    eventId = 0;
    time = 0;
    recordNumber.reset();
    userSid.clear();
    user.assign(kNoAccountName, sizeof kNoAccountName - 1);
    // Some fields have two rows, so they are reset twice, harmlessly.
    for (const EventValueField& row : kEventValueFields) (values.*row.field).reset();
    binary.reset();
    place.terminal.clear();
    place.host.clear();
    place.session.clear();
    computer.clear();
    log = 0;
}

bool RulesReadBinary(uint16_t code) { return code == event_codes::kEventLogUnexpected.code; }

std::string_view WithoutDomain(std::string_view account) {
    const std::size_t slash = account.rfind('\\');
    return slash == std::string_view::npos ? account : account.substr(slash + 1);
}

bool RulesReadUser(const LogEvent& event) {
    const uint16_t code = event.Code();
    if (code == kServiceControlEvent) return true;
    const std::optional<std::string>& account = event.values.shutdownAccount;
    return code == event_codes::kUser32Shutdown.code &&
           (!account || WithoutDomain(*account).empty());
}
