#include "history/event_scan.h"

#include "history/date_time.h"

namespace {

constexpr uint16_t kBootEvent = 6005;
constexpr uint16_t kShutdownEvent = 6006;
constexpr uint16_t kServiceControlEvent = 7035;

void ApplyBoot(TSessionList& history, TDateTime t) {
    if (history.empty() || IsTimeSet(history.last().BootTime)) history.append();
    history.last().BootTime = t;
}

void ApplyShutdown(TSessionList& history, TDateTime t) {
    if (history.empty() || IsTimeSet(history.last().BootTime) ||
        IsTimeSet(history.last().ShutdownTime)) {
        history.append();
    }
    history.last().ShutdownTime = t;
}

void ApplyUser(TSessionList& history, TDateTime t, std::string name) {
    if (history.empty() || (IsTimeSet(history.last().BootTime) && history.last().BootTime > t)) {
        history.append();
    }
    history.last().UserName = std::move(name);
}

}  // namespace

bool AccountPassesFilter(const std::string& name) {
    for (const char* excluded : {"N/A", "SYSTEM", "LOCAL SERVICE"}) {
        if (name.find(excluded) != std::string::npos) return false;
    }
    return true;
}

ScanOutcome ScanEventLog(EventSource& source, int32_t offsetMinutes, TSessionList& history) {
    history.clear();
    ScanOutcome outcome;
    if (!source.Open()) {
        outcome.problem = source.Problem();
        return outcome;
    }
    outcome.opened = true;

    LogRecord record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        const auto code = static_cast<uint16_t>(record.EventID & 0xFFFF);
        if (code != kBootEvent && code != kShutdownEvent && code != kServiceControlEvent) continue;
        const TDateTime t = EventTime(record.TimeGenerated, offsetMinutes);
        if (code == kBootEvent) {
            ApplyBoot(history, t);
        } else if (code == kShutdownEvent) {
            ApplyShutdown(history, t);
        } else if (std::string name = source.UserOfLastRecord(); AccountPassesFilter(name)) {
            ApplyUser(history, t, std::move(name));
        }
    }
    outcome.complete = status == ReadStatus::End;
    if (!outcome.complete) outcome.problem = source.Problem();
    return outcome;
}
