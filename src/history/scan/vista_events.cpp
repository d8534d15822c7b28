/*
 * Turns a raw log record into the event the pairing rules work on and, for a user event, into the
 * account name worth keeping. ClassifyRecord goes first, and KeptUserName takes the event it
 * returned. Both ask the source about the record it read last, so they must run before the next
 * one is read.
 */
#include "history/scan/vista_events.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "history/scan/event_scan.h"

using namespace event_codes;

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// The value as a whole decimal number, when it is one.
std::optional<uint32_t> NumberValue(EventSource& source, const EventValue& value) {
    const std::optional<std::string> text = source.ValueOfLastRecord(value);
    if (!text) return std::nullopt;
    uint32_t number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    // The whole text must be digits: "5" gives 5, while "5 ", "0x5" and an empty text give
    // nothing, as does "4294967296", which overflows 32 bits.
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace

bool IsEvent(std::string_view provider, uint16_t code, const ProviderEvent& event) {
    return code == event.code && std::ranges::equal(provider, event.provider, [](char a, char b) {
               return AsciiLower(a) == AsciiLower(b);
           });
}

SessionEvent ClassifyRecord(const LogRecord& record, EventSource& source) {
    // Only the low 16 bits hold the code: 0x80001775 gives 0x1775, which is 6005.
    const auto code = static_cast<uint16_t>(record.EventID & 0xFFFF);
    if (code == kBootEvent) return SessionEvent::Boot;
    if (code == kShutdownEvent) return SessionEvent::Shutdown;
    if (code == kServiceControlEvent) return SessionEvent::ServiceUser;
    const std::string_view provider = record.Provider;
    if (IsEvent(provider, code, kWinlogonLogon)) return SessionEvent::Logon;
    if (IsEvent(provider, code, kWinlogonLogoff)) return SessionEvent::Logoff;
    if (IsEvent(provider, code, kKernelBoot)) {
        const auto type = NumberValue(source, kBootType);
        // A missing or unreadable value is an empty optional, which equals no number, so such a
        // record ends up as None.
        if (type == kBootTypeFastStartup || type == kBootTypeResumeFromHibernation) {
            return SessionEvent::Boot;
        }
    } else if (IsEvent(provider, code, kKernelPowerTransition)) {
        if (NumberValue(source, kEffectiveState) == kPowerStateHibernate) {
            return SessionEvent::Shutdown;
        }
    }
    return SessionEvent::None;
}

std::optional<std::string> KeptUserName(SessionEvent event, EventSource& source) {
    if (event == SessionEvent::ServiceUser) {
        std::string name = source.UserOfLastRecord();
        if (!AccountPassesFilter(name)) return std::nullopt;
        return name;
    }
    const std::optional<std::string> sid = source.ValueOfLastRecord(kLogonUserSid);
    if (!sid) return std::nullopt;
    std::string name = source.AccountOfSid(*sid);
    // The search matches anywhere in the name, so a domain in front does not hide the account;
    // letter case must match.
    if (!AccountPassesFilter(name) || name.find("NETWORK SERVICE") != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

bool IsSessionEvent(std::string_view provider, uint16_t code) {
    return std::ranges::any_of(
        kSessionEvents, [&](const ProviderEvent& event) { return IsEvent(provider, code, event); });
}
