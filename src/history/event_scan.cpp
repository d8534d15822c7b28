#include "history/event_scan.h"

#include "history/date_time.h"
#include "history/event_codes.h"

namespace {

void ApplyBoot(TSessionList& history, uint32_t stamp, LocalTimeRule& localTime) {
    if (history.empty() || IsTimeSet(history.last().BootTime)) history.append();
    TVantorData& last = history.last();
    last.BootOffsetSeconds = localTime.OffsetSecondsAt(stamp);
    last.BootTime = StampToLocal(stamp, last.BootOffsetSeconds);
}

void ApplyShutdown(TSessionList& history, uint32_t stamp, LocalTimeRule& localTime) {
    if (history.empty() || IsTimeSet(history.last().BootTime) ||
        IsTimeSet(history.last().ShutdownTime)) {
        history.append();
    }
    TVantorData& last = history.last();
    last.ShutdownOffsetSeconds = localTime.OffsetSecondsAt(stamp);
    last.ShutdownTime = StampToLocal(stamp, last.ShutdownOffsetSeconds);
}

// The boot is later than the user's record when its local time is later than the record's stamp
// at the boot's own offset: both made the same way, so the same second gives the same value, and
// local times that repeat when the clocks go back cannot mislead.
void ApplyUser(TSessionList& history, uint32_t stamp, std::string name) {
    if (history.empty() ||
        (IsTimeSet(history.last().BootTime) &&
         history.last().BootTime > StampToLocal(stamp, history.last().BootOffsetSeconds))) {
        history.append();
    }
    history.last().UserName = std::move(name);
}

}  // namespace

bool AccountPassesFilter(const std::string& name) {
    for (const char* excluded : {kNoAccountName, "SYSTEM", "LOCAL SERVICE"}) {
        if (name.find(excluded) != std::string::npos) return false;
    }
    return true;
}

ScanOutcome ScanEventLog(EventSource& source, LocalTimeRule localTime, TSessionList& history) {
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
        if (code == kBootEvent) {
            ApplyBoot(history, record.TimeGenerated, localTime);
        } else if (code == kShutdownEvent) {
            ApplyShutdown(history, record.TimeGenerated, localTime);
        } else if (std::string name = source.UserOfLastRecord(); AccountPassesFilter(name)) {
            ApplyUser(history, record.TimeGenerated, std::move(name));
        }
    }
    outcome.complete = status == ReadStatus::End;
    if (!outcome.complete) outcome.problem = source.Problem();
    return outcome;
}
