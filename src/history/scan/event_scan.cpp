#include "history/scan/event_scan.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "history/scan/event_rules.h"
#include "history/time/date_time.h"

namespace {

// How close records of one moment lie. A 6008 or 41 is written at most this long after the
// boot it follows starts (the 41 at the start of the kernel, before the 6005).
constexpr uint32_t kBootRecordsSeconds = 600;
// A 1074 is written up to this long after the end it asks for, by its stamp.
constexpr uint32_t kReasonAfterEndSeconds = 60;
// The most users a session keeps.
constexpr std::size_t kMaxSessionUsers = 64;
// The firmware's wake that only hibernates a sleeping system enters hibernation within this
// long of its Power-Troubleshooter 1.
constexpr uint32_t kFirmwareWakeSeconds = 60;

/// The rules' view of the history: they only ever change its last record, the oldest session
/// so far, or append one behind it. Records arrive newest first, so the wake of a transition
/// comes before its entry, and one transition can write two records of each: they are merged
/// while nothing else lies between them.
class Pairing {
  public:
    Pairing(TSessionList& history, LocalTimeRule& localTime)
        : history_(history), localTime_(localTime) {}

    /// A 6005.
    void Boot(uint32_t stamp) {
        Settle();
        const auto unexpected = std::exchange(pendingUnexpected_, std::nullopt);
        StartSession(stamp, Start::Boot);
        if (unexpected) EndUnexpectedly(*unexpected);
    }

    /// A Kernel-Boot 27: its time stays where a Power-Troubleshooter 1 of the same wake gave one.
    void TransitionBoot(uint32_t stamp) {
        if (start_ == Start::WakeRecord && (!pendingEnd_ || pendingEnd_->stamp <= stamp)) {
            SetBoot(stamp);
            start_ = Start::None;
            return;
        }
        Settle();
        StartSession(stamp, Start::KernelBoot);
    }

    /// A Power-Troubleshooter 1: the wake starts a session unless a 27 of the same wake did, and
    /// its sleep time ends the one before unless a 42 gives that end.
    void Wake(uint32_t stamp, const WakeRecord& wake) {
        if (IsFirmwareWake(stamp, wake)) {
            // The hibernation was entered from sleep: the session ended as it went to sleep.
            TVantorData& last = history_.last();
            last.ShutdownTime = 0;
            last.ShutdownOffsetSeconds = 0;
            last.End = SessionEnd::Unknown;
            ended_ = End::None;
            if (wake.sleep) pendingEnd_ = PendingEnd{*wake.sleep, wake.end};
            return;
        }
        if (start_ == Start::KernelBoot && (!wake.sleep || *wake.sleep <= bootStamp_)) {
            start_ = Start::None;
        } else {
            Settle();
            if (wake.wake) StartSession(*wake.wake, Start::WakeRecord);
        }
        if (wake.sleep) pendingEnd_ = PendingEnd{*wake.sleep, wake.end};
    }

    /// A Kernel-Power 42: the end of the transition whose wake was read last, at its own time.
    /// One with no wake or boot before the next is a transition that did not happen.
    void PowerEntry(uint32_t stamp, SessionEnd end) {
        pendingEnd_.reset();
        if (ended_ == End::Entry && !IsTimeSet(history_.last().BootTime)) return;
        EndSession(stamp, end, End::Entry);
    }

    /// A 6006.
    void Shutdown(uint32_t stamp) {
        Settle();
        EndSession(stamp, SessionEnd::Shutdown, End::Clean);
    }

    /// A 6008 or 41: the session before the boot it follows ended unexpectedly, at lastAlive
    /// where it says.
    void Unexpected(uint32_t stamp, std::optional<uint32_t> lastAlive) {
        Settle();
        if (ended_ == End::Unexpected) {
            // The other record of the same boot.
            if (lastAlive && !IsTimeSet(history_.last().ShutdownTime)) SetLastAlive(*lastAlive);
            return;
        }
        if (start_ == Start::Boot && uint64_t{stamp} + kBootRecordsSeconds >= bootStamp_) {
            EndUnexpectedly(lastAlive);
            return;
        }
        // Newer than its 6005: kept for it.
        if (!pendingUnexpected_ || !*pendingUnexpected_) pendingUnexpected_ = lastAlive;
    }

    /// A 1074: the detail of the end it asked for, the one read last or the next; where two ask
    /// for one end, the later.
    void Reason(uint32_t stamp, ShutdownDetail detail) {
        if (!history_.empty() && ended_ != End::None && !IsTimeSet(history_.last().BootTime) &&
            !history_.last().Detail && stamp <= uint64_t{endStamp_} + kReasonAfterEndSeconds) {
            history_.last().Detail = std::move(detail);
            return;
        }
        if (!pendingReason_) pendingReason_ = PendingReason{stamp, std::move(detail)};
    }

    /// A logon (ServiceUser, Logon): the earliest of the session is its user.
    void Logon(uint32_t stamp, SessionUser user) {
        ToSessionOf(stamp);
        TVantorData& last = history_.last();
        if (!lastUserLoggedOn_) last.Users.clear();
        AddUser(last, std::move(user));
        lastUserLoggedOn_ = true;
    }

    /// A logoff names the user only of a session with no logon, as after a resume with the user
    /// still logged on; among several, the earliest.
    void Logoff(uint32_t stamp, SessionUser user) {
        ToSessionOf(stamp);
        if (!lastUserLoggedOn_) AddUser(history_.last(), std::move(user));
    }

    /// The log has no older record.
    void Finish() { Settle(); }

  private:
    /// What gave the last record its boot, while a record of the same wake may still follow.
    enum class Start { None, Boot, KernelBoot, WakeRecord };
    /// What gave the last record its end: a 6006, a 42, the sleep time of a wake record, a 6008
    /// or 41.
    enum class End { None, Clean, Entry, Wake, Unexpected };

    struct PendingEnd {
        uint32_t stamp;
        SessionEnd end;
    };
    struct PendingReason {
        uint32_t stamp;
        ShutdownDetail detail;
    };

    bool IsFirmwareWake(uint32_t stamp, const WakeRecord& wake) const {
        return wake.sameTimes && ended_ == End::Entry &&
               history_.last().End == SessionEnd::Hibernate &&
               !IsTimeSet(history_.last().BootTime) && endStamp_ >= stamp &&
               endStamp_ - stamp <= kFirmwareWakeSeconds;
    }

    /// Writes the end a Power-Troubleshooter 1 gave, now that no 42 of its transition follows.
    void Settle() {
        if (!pendingEnd_) return;
        const PendingEnd end = *pendingEnd_;
        pendingEnd_.reset();
        EndSession(end.stamp, end.end, End::Wake);
    }

    void StartSession(uint32_t stamp, Start start) {
        if (history_.empty() || IsTimeSet(history_.last().BootTime)) Append();
        SetBoot(stamp);
        start_ = start;
        ended_ = End::None;
        pendingReason_.reset();
        pendingUnexpected_.reset();
    }

    void SetBoot(uint32_t stamp) {
        TVantorData& last = history_.last();
        last.BootOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.BootTime = StampToLocal(stamp, last.BootOffsetSeconds);
        bootStamp_ = stamp;
        // A last-alive time from before the boot is stale, as it can be across a hibernation.
        if (last.ShutdownIsLastAlive && endStamp_ < stamp) {
            last.ShutdownTime = 0;
            last.ShutdownOffsetSeconds = 0;
            last.ShutdownIsLastAlive = false;
        }
    }

    void EndSession(uint32_t stamp, SessionEnd end, End by) {
        // A clean end replaces the one a 6008 or 41 gave: the system was off before it died.
        const bool replaces = ended_ == End::Unexpected && !IsTimeSet(history_.last().BootTime);
        if (!replaces && (history_.empty() || IsTimeSet(history_.last().BootTime) ||
                          IsTimeSet(history_.last().ShutdownTime))) {
            Append();
        }
        TVantorData& last = history_.last();
        last.ShutdownOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.ShutdownTime = StampToLocal(stamp, last.ShutdownOffsetSeconds);
        last.ShutdownIsLastAlive = false;
        last.End = end;
        endStamp_ = stamp;
        ended_ = by;
        start_ = Start::None;
        pendingUnexpected_.reset();
        if (pendingReason_ && uint64_t{stamp} + kReasonAfterEndSeconds >= pendingReason_->stamp) {
            last.Detail = std::move(pendingReason_->detail);
        }
        pendingReason_.reset();
    }

    void EndUnexpectedly(std::optional<uint32_t> lastAlive) {
        Append();
        history_.last().End = SessionEnd::Unexpected;
        endStamp_ = bootStamp_;  // it ended before the boot that tells of it
        if (lastAlive) SetLastAlive(*lastAlive);
        ended_ = End::Unexpected;
        start_ = Start::None;
    }

    void SetLastAlive(uint32_t stamp) {
        TVantorData& last = history_.last();
        last.ShutdownOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.ShutdownTime = StampToLocal(stamp, last.ShutdownOffsetSeconds);
        last.ShutdownIsLastAlive = true;
        endStamp_ = stamp;
    }

    /// The user goes first, oldest first, without repeats; the first names the session. Beyond
    /// kMaxSessionUsers the newest give way, so that no log can make a session's list, or the
    /// time to keep it free of repeats, grow without bound.
    static void AddUser(TVantorData& session, SessionUser user) {
        auto& users = session.Users;
        const auto same = std::find_if(users.begin(), users.end(), [&](const SessionUser& u) {
            return u.name == user.name && u.terminal == user.terminal && u.host == user.host;
        });
        if (same != users.end()) users.erase(same);
        session.UserName = user.name;
        users.insert(users.begin(), std::move(user));
        if (users.size() > kMaxSessionUsers) users.pop_back();
    }

    // A user's record goes into the last session unless that one's boot is known and later. The
    // boot is later when its local time is later than the record's stamp at the boot's own
    // offset: both made the same way, so the same second gives the same value, and local times
    // that repeat when the clocks go back cannot mislead. A record from before a sleep a
    // Power-Troubleshooter 1 tells of belongs to the session that sleep ended.
    void ToSessionOf(uint32_t stamp) {
        if (pendingEnd_ && stamp < pendingEnd_->stamp) Settle();
        if (history_.empty() ||
            (IsTimeSet(history_.last().BootTime) &&
             history_.last().BootTime > StampToLocal(stamp, history_.last().BootOffsetSeconds))) {
            Append();
        }
    }

    void Append() {
        history_.append();
        lastUserLoggedOn_ = false;
        start_ = Start::None;
        ended_ = End::None;
    }

    TSessionList& history_;
    LocalTimeRule& localTime_;
    bool lastUserLoggedOn_ = false;  ///< the last record's user came from a logon
    Start start_ = Start::None;
    End ended_ = End::None;
    uint32_t bootStamp_ = 0, endStamp_ = 0;  ///< UTC of the last record's boot and end
    std::optional<PendingEnd> pendingEnd_;   ///< a wake's sleep time, for the session before it
    /// A 6008 or 41 read before the 6005 of its boot, with its last-alive time where it has one.
    std::optional<std::optional<uint32_t>> pendingUnexpected_;
    std::optional<PendingReason> pendingReason_;  ///< a 1074 read before the end it asked for
};

/// Why a log read to its end gave no session.
ReadProblem NothingToShow(const EventSource& source, uint64_t recordsRead) {
    std::string channel = source.Channel();
    if (!channel.empty() && channel != "System") {
        return {ProblemCode::OtherChannel, {}, std::move(channel)};
    }
    if (recordsRead == 0 && channel.empty() && source.Problems().empty()) {
        return {ProblemCode::NoRecords};
    }
    return {ProblemCode::NoSessionRecords};
}

/// ScanEventLog, but for running out of memory.
void Scan(EventSource& source, LocalTimeRule localTime, TSessionList& history,
          const std::function<void()>& opened, ScanOutcome& outcome) {
    if (!source.Open()) {
        outcome.problem = source.Problems();
        return;
    }
    outcome.opened = true;
    if (opened) opened();

    Pairing pairing(history, localTime);
    LogEvent event;
    ReadStatus status = ReadStatus::Failed;
    uint64_t recordsRead = 0;
    while (!source.Cancelled() && (status = source.ReadOlder(event)) == ReadStatus::Record) {
        ++recordsRead;
        const SessionEvent kind = ClassifyRecord(event);
        const uint32_t stamp = event.time;
        if (!outcome.newestStamp) outcome.newestStamp = stamp;
        switch (kind) {
            case SessionEvent::Boot:
                pairing.Boot(stamp);
                break;
            case SessionEvent::Shutdown:
                pairing.Shutdown(stamp);
                break;
            case SessionEvent::TransitionBoot:
                pairing.TransitionBoot(stamp);
                break;
            case SessionEvent::PowerEntry:
                pairing.PowerEntry(stamp, TransitionEnd(event));
                break;
            case SessionEvent::PowerWake:
                pairing.Wake(stamp, ReadWake(event));
                break;
            case SessionEvent::Unexpected:
                pairing.Unexpected(stamp, LastAliveTime(event));
                break;
            case SessionEvent::Unclean:
                pairing.Unexpected(stamp, std::nullopt);
                break;
            case SessionEvent::ShutdownReason:
                pairing.Reason(stamp, ReadShutdownDetail(event, source));
                break;
            case SessionEvent::ServiceUser:
            case SessionEvent::Logon:
                if (std::optional<SessionUser> user = KeptUser(kind, event, source)) {
                    pairing.Logon(stamp, std::move(*user));
                }
                break;
            case SessionEvent::Logoff:
                if (std::optional<SessionUser> user = KeptUser(kind, event, source)) {
                    pairing.Logoff(stamp, std::move(*user));
                }
                break;
            case SessionEvent::None:
                break;
        }
    }
    pairing.Finish();
    if (const std::optional<uint32_t> newest = source.NewestStamp();
        newest && (!outcome.newestStamp || *newest > *outcome.newestStamp)) {
        outcome.newestStamp = newest;
    }
    outcome.complete = status == ReadStatus::End;
    if (!outcome.complete) {
        outcome.problem = source.Problems();
    } else if (history.empty()) {
        outcome.remark = {NothingToShow(source, recordsRead)};
    } else {
        outcome.remark = source.Problems();
    }
}

}  // namespace

ScanOutcome ScanEventLog(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const std::function<void()>& opened) {
    history.clear();
    ScanOutcome outcome;
    try {
        Scan(source, localTime, history, opened, outcome);
    } catch (const std::bad_alloc&) {
        // What was read goes, so that the memory it held lets the program say why.
        history.clear();
        const bool wasOpened = outcome.opened;
        outcome = ScanOutcome{};
        outcome.opened = wasOpened;
        outcome.outOfMemory = true;
        outcome.problem = {ReadProblem{ProblemCode::OutOfMemory, {}, {}, {}}};
    }
    return outcome;
}
