/*
 * Turns single log records into what the session pairing works with. ClassifyRecord looks a record
 * up in a constant table of rules, and the scan then calls the reader that fits the kind it
 * returned, for the end, wake, clock change, shutdown detail or user the record tells. The readers
 * take that kind on trust and check only the values they read, so classification has to come
 * first. Values arrive as optional text, and one that is missing or unreadable becomes nothing
 * rather than an error. No state is kept between records; names of SIDs come from the EventSource
 * passed in.
 */
#include "history/scan/event_rules.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "history/event_codes.h"
#include "history/time/system_time.h"
#include "history/time/utc_date_time.h"
#include "shared/whole_number.h"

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
    // A pointer to the member of EventValues that decides; null means that matching the event is
    // enough.
    std::optional<std::string> EventValues::*value = nullptr;
    // A view, not a copy: the numbers it points to must live as long as the table, as the
    // constexpr arrays below do.
    std::span<const uint32_t> countedValues = {};
};

constexpr uint32_t kCountedBootTypes[] = {kBootTypeFastStartup, kBootTypeResumeFromHibernation};
constexpr uint32_t kCountedPowerStates[] = {kPowerStateLightestSleep, 2, 3, 4,
                                            kPowerStateHibernate};

// 6008 and 1074 are written on Windows XP too, whose records name no provider.
constexpr Rule kRules[] = {
    {kEventLogBoot, SessionEvent::Boot, Match::CodeAlone},
    {kEventLogShutdown, SessionEvent::Shutdown, Match::CodeAlone},
    {kServiceControlUser, SessionEvent::ServiceUser, Match::CodeAlone},
    {kWinlogonLogon, SessionEvent::Logon, Match::Provider},
    {kWinlogonLogoff, SessionEvent::Logoff, Match::Provider},
    {kKernelBoot, SessionEvent::TransitionBoot, Match::Provider, &EventValues::bootType,
     kCountedBootTypes},
    {kKernelPowerTransition, SessionEvent::PowerEntry, Match::Provider,
     &EventValues::effectiveState, kCountedPowerStates},
    {kPowerWake, SessionEvent::PowerWake, Match::Provider},
    {kUser32Shutdown, SessionEvent::ShutdownReason, Match::CodeAlone},
    {kEventLogUnexpected, SessionEvent::Unexpected, Match::CodeAlone},
    {kKernelPowerUnclean, SessionEvent::Unclean, Match::Provider},
    {kSystemdSleepStart, SessionEvent::SleepStart, Match::Provider},
    {kSystemdSleepReturn, SessionEvent::SleepReturn, Match::Provider},
    {kKernelClockChange, SessionEvent::ClockChange, Match::Provider},
    {kLoginLogLogout, SessionEvent::LoginLogout, Match::Provider},
};

constexpr bool SameEvent(const ProviderEvent& a, const ProviderEvent& b) {
    return a.code == b.code && a.provider == b.provider;
}
// Compares length and order as well as content, so an event added, removed or moved in one list
// alone stops the build.
static_assert(std::ranges::equal(kRules, kSessionEvents, SameEvent, &Rule::event),
              "the rules count exactly the events that the readers keep");

/// The value as a whole decimal number, when it is one.
std::optional<uint32_t> NumberValue(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return WholeNumber<uint32_t>(*text);
}

/// A time of seconds since 1970, when it fits the records' unsigned 32 bits.
std::optional<uint32_t> RecordTime(std::optional<int64_t> seconds) {
    // The range is checked before the cast, which would otherwise wrap: -1 would become
    // 4294967295, a time in 2106.
    if (!seconds || *seconds < 0 || *seconds > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(*seconds);
}

}  // namespace

SessionEvent ClassifyRecord(const LogEvent& event) {
    const uint16_t code = event.Code();
    // The first rule that matches decides, and a value that does not count ends the search too. A
    // Kernel-Boot 27 with BootType 1 gives TransitionBoot; with BootType 0 it matches the same
    // rule and gives None without trying the rules after it.
    for (const Rule& rule : kRules) {
        const bool matches = rule.match == Match::CodeAlone
                                 ? code == rule.event.code
                                 : IsEvent(event.provider, code, rule.event);
        if (!matches) continue;
        if (rule.value == nullptr) return rule.counts;
        const std::optional<uint32_t> number = NumberValue(event.values.*rule.value);
        return number && std::ranges::find(rule.countedValues, *number) != rule.countedValues.end()
                   ? rule.counts
                   : SessionEvent::None;
    }
    return SessionEvent::None;
}

SessionEnd PowerStateEnd(std::optional<uint32_t> targetState,
                         std::optional<uint32_t> effectiveState) {
    // An absent state is never a state. The deepest one allowed differs: 5 for the effective
    // state, 6 for the target, as only a target can name Fast Startup.
    const auto isState = [](std::optional<uint32_t> state, uint32_t deepest) {
        return state && *state >= kPowerStateLightestSleep && *state <= deepest;
    };
    if (!isState(effectiveState, kPowerStateHibernate)) return SessionEnd::Unknown;
    // With an effective state of 5, a target of 6 gives Fast Startup and a target of 4 gives
    // sleep; a target of 0 or 7 names no state, so the 5 itself decides and gives hibernation.
    const uint32_t state =
        isState(targetState, kPowerStateFastStartup) ? *targetState : *effectiveState;
    if (state == kPowerStateFastStartup) return SessionEnd::FastStartup;
    return state == kPowerStateHibernate ? SessionEnd::Hibernate : SessionEnd::Sleep;
}

SessionEnd TransitionEnd(const LogEvent& event) {
    return PowerStateEnd(NumberValue(event.values.targetState),
                         NumberValue(event.values.effectiveState));
}

SessionEnd SleepOperationEnd(const LogEvent& event) {
    // An exact comparison of bytes, which a missing value fails like any other text.
    return event.values.sleepOperation == "hibernate" ? SessionEnd::Hibernate : SessionEnd::Sleep;
}

bool EntersHibernation(const LogEvent& event) {
    // A missing number equals nothing, so it gives false. The target is left out on purpose of the
    // test: hybrid sleep, target 4 and effective 5, is true here while TransitionEnd calls it
    // sleep.
    return NumberValue(event.values.effectiveState) == kPowerStateHibernate;
}

namespace {

/// The text without the marks of text direction.
std::string WithoutDirectionMarks(std::string_view text) {
    std::string bare;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // U+200E and U+200F in UTF-8: E2 80 8E and E2 80 8F.
        if (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size() &&
            (text[i + 2] == '\x8E' || text[i + 2] == '\x8F')) {
            // With the loop's own step this passes all three bytes of the mark.
            i += 2;
        } else if (text[i] != '?') {
            // Other characters that begin with E2 80 are kept byte by byte. "?2024-?05" becomes
            // "2024-05".
            bare += text[i];
        }
    }
    return bare;
}

std::optional<int64_t> TicksValue(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return TimeValueTicks(*text);
}

}  // namespace

std::optional<uint32_t> TimeValue(std::string_view text) {
    return RecordTime(ParseUtcDateTime(WithoutDirectionMarks(text)));
}

std::optional<int64_t> TimeValueTicks(std::string_view text) {
    return ParseUtcTicks(WithoutDirectionMarks(text));
}

WakeRecord ReadWake(const LogEvent& event) {
    const std::optional<std::string>& sleep = event.values.sleepTime;
    const std::optional<std::string>& wake = event.values.wakeTime;
    const std::optional<int64_t> sleepTicks = TicksValue(sleep), wakeTicks = TicksValue(wake);
    // The order is compared in ticks because two times within one second can be equal as whole
    // seconds. If either is unreadable the flag stays false, and the scan takes the record as an
    // ordinary wake.
    return {sleep ? TimeValue(*sleep) : std::nullopt, wake ? TimeValue(*wake) : std::nullopt,
            sleepTicks && wakeTicks && *wakeTicks <= *sleepTicks,
            PowerStateEnd(NumberValue(event.values.wakeTargetState),
                          NumberValue(event.values.wakeEffectiveState))};
}

std::optional<ClockChange> ReadClockChange(const LogEvent& event) {
    // Within the records' own range of stamps, so that no change can spread a session's days
    // over millennia.
    const auto inRange = [](std::optional<int64_t> ticks) {
        // The division drops the fraction, so all of the last second, 4294967295, is still in
        // range. The bounds also let the scan negate and subtract these times without overflow.
        return ticks && *ticks >= 0 && *ticks / kTicksPerSecond <= int64_t{UINT32_MAX};
    };
    const std::optional<int64_t> oldTime = TicksValue(event.values.oldTime);
    const std::optional<int64_t> newTime = TicksValue(event.values.newTime);
    if (!inRange(oldTime) || !inRange(newTime)) return std::nullopt;
    return ClockChange{*oldTime, *newTime};
}

std::optional<uint32_t> LastAliveTime(const LogEvent& event) {
    const std::optional<std::vector<uint8_t>>& data = event.binary;
    // The size must be checked first: subspan past the end of the data is undefined.
    if (!data || data->size() < 2 * kSystemTimeSize) return std::nullopt;
    return RecordTime(SystemTimeSeconds(std::span(*data).subspan(kSystemTimeSize)));
}

ShutdownDetail ReadShutdownDetail(const LogEvent& event, EventSource& source) {
    const EventValues& values = event.values;
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(""); };
    ShutdownDetail detail{text(values.shutdownProcess), "", text(values.shutdownType),
                          text(values.shutdownReason), text(values.shutdownComment)};
    // Kept in a named string because own, below, is only a view of its text.
    const std::string account = text(values.shutdownAccount);
    // A SID settles the user: the other two sources are not tried, even if its name comes back
    // empty.
    if (!event.userSid.empty()) {
        detail.user = NameOfSid(source, event.userSid);
    } else if (const std::string_view own = WithoutDomain(account); !own.empty()) {
        detail.user = own;
    } else {
        detail.user = event.user;
    }
    return detail;
}

bool AccountPassesFilter(const std::string& name) {
    // The match is case-sensitive and anywhere in the name: "MYSYSTEM1" is refused, "System"
    // passes, and so does an empty name.
    for (const char* excluded : {kNoAccountName, "SYSTEM", "LOCAL SERVICE"}) {
        if (name.find(excluded) != std::string::npos) return false;
    }
    return true;
}

std::string NameOfSid(EventSource& source, std::string_view sid) {
    // The first account with a name left after its domain wins, so the order of the source's list
    // matters. The name is copied on return, as the view would not outlive the list.
    for (const std::string& account : source.LoggedAccountsOfSid(sid)) {
        if (const std::string_view name = WithoutDomain(account); !name.empty()) {
            return std::string(name);
        }
    }
    return source.AccountOfSid(sid);
}

std::optional<std::string> KeptUserName(SessionEvent kind, const LogEvent& event,
                                        EventSource& source) {
    if (kind == SessionEvent::ServiceUser) {
        std::string name = event.userSid.empty() ? event.user : NameOfSid(source, event.userSid);
        if (!AccountPassesFilter(name)) return std::nullopt;
        return name;
    }
    const std::optional<std::string>& sid = event.values.logonUserSid;
    if (!sid) return std::nullopt;
    std::string name = NameOfSid(source, *sid);
    // NETWORK SERVICE is refused only here; a ServiceUser record with that name passes the branch
    // above.
    if (!AccountPassesFilter(name) || name.find("NETWORK SERVICE") != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

std::optional<SessionUser> KeptUser(SessionEvent kind, const LogEvent& event, EventSource& source) {
    std::optional<std::string> name = KeptUserName(kind, event, source);
    // The scan then drops the record whole, so a refused account adds no sign-in or sign-out
    // either.
    if (!name) return std::nullopt;
    return SessionUser{std::move(*name), event.place.terminal, event.place.host};
}

std::optional<std::string> SignInKey(SessionEvent kind, const LogEvent& event) {
    // A letter for each kind of key, so that no two kinds can meet.
    if (kind == SessionEvent::Logon || kind == SessionEvent::Logoff) {
        const std::optional<std::string>& sid = event.values.logonUserSid;
        if (!sid) return std::nullopt;
        // The line break keeps the parts apart: without it, SID S-1-5-2 with session 12 and SID
        // S-1-5-21 with session 2 would give one key. A missing session id leaves the end empty,
        // so it pairs only with another that has none.
        return 'w' + *sid + '\n' + event.values.logonSessionId.value_or("");
    }
    if (kind != SessionEvent::ServiceUser && kind != SessionEvent::LoginLogout) {
        return std::nullopt;
    }
    // The session is preferred to the terminal, so a login and its logout meet only when both tell
    // the same session, or both lack one and share a terminal.
    if (!event.place.session.empty()) return 's' + event.place.session;
    if (!event.place.terminal.empty()) return 't' + event.place.terminal;
    // Without a key a login can still name the session's user, but it opens no sign-in.
    return std::nullopt;
}
