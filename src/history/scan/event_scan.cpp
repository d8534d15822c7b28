#include "history/scan/event_scan.h"

#include "history/scan/event_rules.h"
#include "history/time/date_time.h"

namespace {

/// The rules' view of the history: they only ever change its last record, the oldest session
/// so far, or append one behind it.
class Pairing {
  public:
    Pairing(TSessionList& history, LocalTimeRule& localTime)
        : history_(history), localTime_(localTime) {}

    void Boot(uint32_t stamp) {
        if (history_.empty() || IsTimeSet(history_.last().BootTime)) Append();
        TVantorData& last = history_.last();
        last.BootOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.BootTime = StampToLocal(stamp, last.BootOffsetSeconds);
    }

    void Shutdown(uint32_t stamp) {
        if (history_.empty() || IsTimeSet(history_.last().BootTime) ||
            IsTimeSet(history_.last().ShutdownTime)) {
            Append();
        }
        TVantorData& last = history_.last();
        last.ShutdownOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.ShutdownTime = StampToLocal(stamp, last.ShutdownOffsetSeconds);
    }

    /// A logon (ServiceUser, Logon): the earliest of the session wins, as each older one
    /// overwrites.
    void Logon(uint32_t stamp, std::string name) {
        ToSessionOf(stamp);
        history_.last().UserName = std::move(name);
        lastUserLoggedOn_ = true;
    }

    /// A logoff names the user only of a session with no logon, as after a resume with the user
    /// still logged on; among several, the earliest.
    void Logoff(uint32_t stamp, std::string name) {
        ToSessionOf(stamp);
        if (!lastUserLoggedOn_) history_.last().UserName = std::move(name);
    }

  private:
    // A user's record goes into the last session unless that one's boot is known and later. The
    // boot is later when its local time is later than the record's stamp at the boot's own
    // offset: both made the same way, so the same second gives the same value, and local times
    // that repeat when the clocks go back cannot mislead.
    void ToSessionOf(uint32_t stamp) {
        if (history_.empty() ||
            (IsTimeSet(history_.last().BootTime) &&
             history_.last().BootTime > StampToLocal(stamp, history_.last().BootOffsetSeconds))) {
            Append();
        }
    }

    void Append() {
        history_.append();
        lastUserLoggedOn_ = false;
    }

    TSessionList& history_;
    LocalTimeRule& localTime_;
    bool lastUserLoggedOn_ = false;  ///< the last record's user came from a logon
};

}  // namespace

ScanOutcome ScanEventLog(EventSource& source, LocalTimeRule localTime, TSessionList& history) {
    history.clear();
    ScanOutcome outcome;
    if (!source.Open()) {
        outcome.problem = source.Problem();
        return outcome;
    }
    outcome.opened = true;

    Pairing pairing(history, localTime);
    LogRecord record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        const SessionEvent event = ClassifyRecord(record, source);
        const uint32_t stamp = record.TimeGenerated;
        switch (event) {
            case SessionEvent::Boot:
                pairing.Boot(stamp);
                break;
            case SessionEvent::Shutdown:
                pairing.Shutdown(stamp);
                break;
            case SessionEvent::ServiceUser:
            case SessionEvent::Logon:
                if (std::optional<std::string> name = KeptUserName(event, source)) {
                    pairing.Logon(stamp, std::move(*name));
                }
                break;
            case SessionEvent::Logoff:
                if (std::optional<std::string> name = KeptUserName(event, source)) {
                    pairing.Logoff(stamp, std::move(*name));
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
