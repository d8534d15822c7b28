#include "history/event_scan.h"

#include "history/date_time.h"
#include "history/vista_events.h"

namespace {

/// The rules' view of the history: they only ever change its last record, the oldest session
/// so far, or append one behind it.
class Pairing {
  public:
    explicit Pairing(TSessionList& history) : history_(history) {}

    void Boot(TDateTime t) {
        if (history_.empty() || IsTimeSet(history_.last().BootTime)) Append();
        history_.last().BootTime = t;
    }

    void Shutdown(TDateTime t) {
        if (history_.empty() || IsTimeSet(history_.last().BootTime) ||
            IsTimeSet(history_.last().ShutdownTime)) {
            Append();
        }
        history_.last().ShutdownTime = t;
    }

    /// A logon (7035, 7001): the earliest of the session wins, since each older one overwrites.
    void Logon(TDateTime t, std::string name) {
        ToSessionOf(t);
        history_.last().UserName = std::move(name);
        lastUserLoggedOn_ = true;
    }

    /// A logoff names the user only of a session with no logon, as after a resume with the user
    /// still logged on; among several, the earliest.
    void Logoff(TDateTime t, std::string name) {
        ToSessionOf(t);
        if (!lastUserLoggedOn_) history_.last().UserName = std::move(name);
    }

  private:
    /// A user record goes into the last session unless that one's boot is known and later.
    void ToSessionOf(TDateTime t) {
        if (history_.empty() ||
            (IsTimeSet(history_.last().BootTime) && history_.last().BootTime > t)) {
            Append();
        }
    }

    void Append() {
        history_.append();
        lastUserLoggedOn_ = false;
    }

    TSessionList& history_;
    bool lastUserLoggedOn_ = false;  ///< the last record's user came from a logon
};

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

    Pairing pairing(history);
    LogRecord record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        const SessionEvent event = ClassifyRecord(record, source);
        if (event == SessionEvent::None) continue;
        const TDateTime t = EventTime(record.TimeGenerated, offsetMinutes);
        switch (event) {
            case SessionEvent::Boot:
                pairing.Boot(t);
                break;
            case SessionEvent::Shutdown:
                pairing.Shutdown(t);
                break;
            case SessionEvent::ServiceUser:
            case SessionEvent::Logon:
                if (std::optional<std::string> name = KeptUserName(event, source)) {
                    pairing.Logon(t, std::move(*name));
                }
                break;
            case SessionEvent::Logoff:
                if (std::optional<std::string> name = KeptUserName(event, source)) {
                    pairing.Logoff(t, std::move(*name));
                }
                break;
            case SessionEvent::None:
                break;
        }
    }
    outcome.complete = status == ReadStatus::End;
    if (!outcome.complete) outcome.problem = source.Problem();
    return outcome;
}
