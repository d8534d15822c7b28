#include "history/scan/event_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>

#include "history/event_codes.h"

using namespace event_codes;

namespace {

/// Whether a record is the event by its provider and code, or by its code alone: the events of
/// Windows XP, whichever source wrote them (the records of .evt and wtmp carry none).
enum class Match { Provider, CodeAlone };

/// How the records of one event count. Where a value decides, only the listed numbers count;
/// any other value, or none, makes the record nothing.
struct Rule {
    ProviderEvent event;
    SessionEvent counts;
    Match match;
    const EventValue* value = nullptr;
    std::span<const uint32_t> countedValues = {};
};

constexpr uint32_t kCountedBootTypes[] = {kBootTypeFastStartup, kBootTypeResumeFromHibernation};
constexpr uint32_t kCountedPowerStates[] = {kPowerStateHibernate};

constexpr Rule kRules[] = {
    {kEventLogBoot, SessionEvent::Boot, Match::CodeAlone},
    {kEventLogShutdown, SessionEvent::Shutdown, Match::CodeAlone},
    {kServiceControlUser, SessionEvent::ServiceUser, Match::CodeAlone},
    {kWinlogonLogon, SessionEvent::Logon, Match::Provider},
    {kWinlogonLogoff, SessionEvent::Logoff, Match::Provider},
    {kKernelBoot, SessionEvent::Boot, Match::Provider, &kBootType, kCountedBootTypes},
    {kKernelPowerTransition, SessionEvent::Shutdown, Match::Provider, &kEffectiveState,
     kCountedPowerStates},
};

constexpr bool SameEvent(const ProviderEvent& a, const ProviderEvent& b) {
    return a.code == b.code && a.provider == b.provider;
}
static_assert(std::ranges::equal(kRules, kSessionEvents, SameEvent, &Rule::event),
              "the rules count exactly the events that the readers keep");

/// The value as a whole decimal number, when it is one.
std::optional<uint32_t> NumberValue(EventSource& source, const EventValue& value) {
    const std::optional<std::string> text = source.ValueOfLastRecord(value);
    if (!text) return std::nullopt;
    uint32_t number = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

/// The account name of a DOMAIN\name text, without its domain.
std::string WithoutDomain(const std::string& account) {
    const std::size_t slash = account.rfind('\\');
    return slash == std::string::npos ? account : account.substr(slash + 1);
}

}  // namespace

SessionEvent ClassifyRecord(const LogRecord& record, EventSource& source) {
    const auto code = static_cast<uint16_t>(record.EventID & 0xFFFF);
    for (const Rule& rule : kRules) {
        const bool matches = rule.match == Match::CodeAlone
                                 ? code == rule.event.code
                                 : IsEvent(record.Provider, code, rule.event);
        if (!matches) continue;
        if (rule.value == nullptr) return rule.counts;
        const std::optional<uint32_t> number = NumberValue(source, *rule.value);
        return number && std::ranges::find(rule.countedValues, *number) != rule.countedValues.end()
                   ? rule.counts
                   : SessionEvent::None;
    }
    return SessionEvent::None;
}

bool AccountPassesFilter(const std::string& name) {
    for (const char* excluded : {kNoAccountName, "SYSTEM", "LOCAL SERVICE"}) {
        if (name.find(excluded) != std::string::npos) return false;
    }
    return true;
}

std::string NameOfSid(EventSource& source, std::string_view sid) {
    for (const std::string& account : source.LoggedAccountsOfSid(sid)) {
        if (std::string name = WithoutDomain(account); !name.empty()) return name;
    }
    return source.AccountOfSid(sid);
}

std::optional<std::string> KeptUserName(SessionEvent event, EventSource& source) {
    if (event == SessionEvent::ServiceUser) {
        const std::optional<std::string> sid = source.UserSidOfLastRecord();
        std::string name = sid ? NameOfSid(source, *sid) : source.UserOfLastRecord();
        if (!AccountPassesFilter(name)) return std::nullopt;
        return name;
    }
    const std::optional<std::string> sid = source.ValueOfLastRecord(kLogonUserSid);
    if (!sid) return std::nullopt;
    std::string name = NameOfSid(source, *sid);
    if (!AccountPassesFilter(name) || name.find("NETWORK SERVICE") != std::string::npos) {
        return std::nullopt;
    }
    return name;
}
