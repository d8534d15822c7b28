#include "history/scan/event_scan.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "history/scan/event_rules.h"
#include "history/scan/sign_in_ledger.h"
#include "history/time/date_time.h"

namespace {

// How close records of one moment lie. A 6008 or 41 is written at most this long after the
// boot it follows starts (the 41 at the start of the kernel, before the 6005).
constexpr uint32_t kBootRecordsSeconds = 600;
// A 1074 is written up to this long after the end it asks for, by its stamp; the 1074s of one
// end (the request, then winlogon's own) lie this close together.
constexpr uint32_t kReasonAfterEndSeconds = 60;
// The most users a session keeps.
constexpr std::size_t kMaxSessionUsers = 64;
// The firmware's wake that only hibernates a sleeping system enters hibernation within this
// long of its Power-Troubleshooter 1, whose record may come before or after the 42's.
constexpr uint32_t kFirmwareWakeSeconds = 60;

/// True when two stamps lie at most seconds apart, in either order.
bool Near(uint32_t a, uint32_t b, uint32_t seconds) { return (a > b ? a - b : b - a) <= seconds; }

/// a + b, held at the bounds of 64 bits where it would pass them: a hostile log's times cannot
/// overflow a sum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

/// The rules' view of the history: they only ever change its last record, the oldest session
/// so far, or append one behind it. Records arrive newest first, so the wake of a transition
/// comes before its entry, and one transition can write two records of each: they are merged
/// while nothing else lies between them. A wake record whose wake is no later than its sleep is
/// held until the next record says whether the firmware only woke the system to hibernate it.
class Pairing {
  public:
    Pairing(TSessionList& history, LocalTimeRule& localTime)
        : history_(history), localTime_(localTime) {}

    /// The record read next comes from that log of the ones read as one (LogEvent::log).
    void FromLog(std::size_t log) { log_ = log; }

    /// A 6005.
    void Boot(uint32_t stamp) {
        ReleaseWake();
        Settle();
        const auto unexpected = std::exchange(pendingUnexpected_, std::nullopt);
        StartSession(stamp, Start::Boot);
        if (unexpected) EndUnexpectedly(*unexpected);
    }

    /// A Kernel-Boot 27: its time stays where a Power-Troubleshooter 1 of the same wake gave one.
    void TransitionBoot(uint32_t stamp) {
        ReleaseWake();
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
        ReleaseWake();
        if (wake.wakeNotAfterSleep) {
            if (HibernationJustEntered(stamp)) {
                // The 42 read last, its newer neighbour, was the firmware's: undo its end.
                TVantorData& last = history_.last();
                last.ShutdownTime = 0;
                last.ShutdownOffsetSeconds = 0;
                last.End = SessionEnd::Unknown;
                ended_ = End::None;
                SkipFirmwareWake(wake);
            } else {
                heldWake_ = HeldWake{stamp, wake};
            }
            return;
        }
        Woken(wake);
    }

    /// A Kernel-Power 42: the end of the transition whose wake was read last, at its own time.
    /// One with no wake or boot before the next is a transition that did not happen.
    /// hibernates: it wrote memory to disk (EntersHibernation).
    void PowerEntry(uint32_t stamp, SessionEnd end, bool hibernates) {
        if (heldWake_ && hibernates && Near(stamp, heldWake_->stamp, kFirmwareWakeSeconds)) {
            // The firmware's hibernation of a sleeping system, its wake record the newer.
            SkipFirmwareWake(std::exchange(heldWake_, std::nullopt)->wake);
            return;
        }
        ReleaseWake();
        pendingEnd_.reset();
        if (ended_ == End::Entry && !IsTimeSet(history_.last().BootTime)) return;
        EndSession(stamp, end, End::Entry);
        entryHibernates_ = hibernates;
    }

    /// A 6006.
    void Shutdown(uint32_t stamp) {
        ReleaseWake();
        Settle();
        EndSession(stamp, SessionEnd::Shutdown, End::Clean);
    }

    /// A 6008 or 41: the session before the boot it follows ended unexpectedly, at lastAlive
    /// where it says.
    void Unexpected(uint32_t stamp, std::optional<uint32_t> lastAlive) {
        ReleaseWake();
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

    /// A 1074: the detail of the end it asked for, the one read last or the next. Where several
    /// ask for one end (the request, then winlogon's own a moment later), the oldest, which
    /// names who asked.
    void Reason(uint32_t stamp, ShutdownDetail detail) {
        ReleaseWake();
        if (!history_.empty() && ended_ != End::None && !IsTimeSet(history_.last().BootTime) &&
            stamp <= uint64_t{endStamp_} + kReasonAfterEndSeconds &&
            (!history_.last().Detail || uint64_t{stamp} + kReasonAfterEndSeconds >= detailStamp_)) {
            history_.last().Detail = std::move(detail);
            detailStamp_ = stamp;
            return;
        }
        pendingReason_ = PendingReason{stamp, std::move(detail)};
    }

    /// A Kernel-General 1 among the records of the session read last, whose boot is still to
    /// come: the newest session, or one whose end was read. One between sessions (after a
    /// boot, or between a wake record and the sleep it ended) belongs to none.
    void ClockChanged(const ClockChange& change) {
        ReleaseWake();
        if (history_.empty()) Append();
        TVantorData& last = history_.last();
        if (IsTimeSet(last.BootTime)) return;
        ClockChanges& clock = last.Clock ? *last.Clock : last.Clock.emplace();
        if (clock.count == 0) {
            clock.newestNew = change.newTime;
        } else if (clock.oldestOld > change.newTime) {
            clock.between = SaturatingAdd(clock.between, clock.oldestOld - change.newTime);
        }
        clock.oldestOld = change.oldTime;
        clock.oldestNew = change.newTime;
        clock.shift = SaturatingAdd(clock.shift, SaturatingAdd(change.newTime, -change.oldTime));
        ++clock.count;
    }

    /// A logon (ServiceUser, Logon): the earliest of the session is its user. With a key it is
    /// a sign-in, which the sign-out of the same key ends.
    void Logon(uint32_t stamp, SessionUser user, const std::optional<std::string>& key) {
        ReleaseWake();
        ToSessionOf(stamp);
        TVantorData& last = history_.last();
        if (!lastUserLoggedOn_) last.Users.clear();
        if (key) signIns_.SignIn(*key, user.name, stamp);
        AddUser(last, std::move(user));
        lastUserLoggedOn_ = true;
    }

    /// A logoff names the user only of a session with no logon, as after a resume with the user
    /// still logged on; among several, the earliest. With a key it is a sign-out.
    void Logoff(uint32_t stamp, SessionUser user, const std::optional<std::string>& key) {
        ReleaseWake();
        ToSessionOf(stamp);
        if (key) signIns_.SignOut(*key, user.name, stamp);
        if (!lastUserLoggedOn_) AddUser(history_.last(), std::move(user));
    }

    /// A login log's logout, which names no user.
    void Logout(uint32_t stamp, const std::string& key) {
        ReleaseWake();
        ToSessionOf(stamp);
        signIns_.SignOut(key, {}, stamp);
    }

    /// The log has no older record.
    void Finish() {
        ReleaseWake();
        Settle();
        if (!history_.empty()) signIns_.Close(history_.last(), AwokeAtStart());
    }

    /// True when all the log gave is users, before any boot or end: one record, without times.
    bool OnlyUsers() const {
        return appended_ == 1 && history_.count() == 1 && HoldsNoTime(history_.last());
    }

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
    struct HeldWake {
        uint32_t stamp;
        WakeRecord wake;
    };

    /// A wake record as the wake it tells of.
    void Woken(const WakeRecord& wake) {
        if (start_ == Start::KernelBoot && (!wake.sleep || *wake.sleep <= bootStamp_)) {
            start_ = Start::None;
        } else {
            Settle();
            if (wake.wake) StartSession(*wake.wake, Start::WakeRecord);
        }
        if (wake.sleep) pendingEnd_ = PendingEnd{*wake.sleep, wake.end};
    }

    /// The held wake record, now that the record after it is no hibernation of the firmware's:
    /// the system did wake, if only for a moment.
    void ReleaseWake() {
        if (heldWake_) Woken(std::exchange(heldWake_, std::nullopt)->wake);
    }

    /// True when the record read last among those that count was a 42 into hibernation this
    /// close to stamp, and gave the session its end.
    bool HibernationJustEntered(uint32_t stamp) const {
        return ended_ == End::Entry && entryHibernates_ && !IsTimeSet(history_.last().BootTime) &&
               Near(endStamp_, stamp, kFirmwareWakeSeconds);
    }

    /// Passes over the firmware's wake and its hibernation: the session ended as the system
    /// went to sleep, which the older 42 tells, else the wake record's sleep time.
    void SkipFirmwareWake(const WakeRecord& wake) {
        if (wake.sleep) pendingEnd_ = PendingEnd{*wake.sleep, wake.end};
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
        coldBoot_ = start == Start::Boot;
        start_ = start;
        ended_ = End::None;
        pendingReason_.reset();
        pendingUnexpected_.reset();
    }

    void SetBoot(uint32_t stamp) {
        TVantorData& last = history_.last();
        last.BootOffsetSeconds = localTime_.OffsetSecondsAt(stamp);
        last.BootTime = StampToLocal(stamp, last.BootOffsetSeconds);
        last.SourceLog = log_;
        bootStamp_ = stamp;
        // A last-alive time not after the boot is stale, as it can be across a hibernation, or
        // tells nothing, as one the very second of the boot.
        if (last.ShutdownIsLastAlive && endStamp_ <= stamp) {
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
        if (!IsTimeSet(last.BootTime)) last.SourceLog = log_;
        endStamp_ = stamp;
        ended_ = by;
        start_ = Start::None;
        pendingUnexpected_.reset();
        if (pendingReason_ && uint64_t{stamp} + kReasonAfterEndSeconds >= pendingReason_->stamp) {
            last.Detail = std::move(pendingReason_->detail);
            detailStamp_ = pendingReason_->stamp;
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
        if (!IsTimeSet(last.BootTime)) last.SourceLog = log_;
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

    /// True when the last record began at a wake or a resume: who was signed in before its
    /// start stayed signed in.
    bool AwokeAtStart() const { return IsTimeSet(history_.last().BootTime) && !coldBoot_; }

    void Append() {
        // The rules are done with the last record: its sign-ins are all read.
        if (!history_.empty()) signIns_.Close(history_.last(), AwokeAtStart());
        history_.append();
        ++appended_;
        coldBoot_ = false;
        lastUserLoggedOn_ = false;
        start_ = Start::None;
        ended_ = End::None;
    }

    TSessionList& history_;
    LocalTimeRule& localTime_;
    std::size_t log_ = 0;
    uint64_t appended_ = 0;          ///< records appended, some perhaps retired since
    bool lastUserLoggedOn_ = false;  ///< the last record's user came from a logon
    bool coldBoot_ = false;          ///< the last record's boot is a 6005
    SignInLedger signIns_;           ///< the last record's sign-ins, and sign-outs carried on
    Start start_ = Start::None;
    End ended_ = End::None;
    uint32_t bootStamp_ = 0, endStamp_ = 0;  ///< UTC of the last record's boot and end
    uint32_t detailStamp_ = 0;               ///< the stamp of the 1074 of its Detail
    bool entryHibernates_ = false;           ///< its end came from a 42 into hibernation
    std::optional<HeldWake> heldWake_;       ///< a wake record no later than its sleep
    std::optional<PendingEnd> pendingEnd_;   ///< a wake's sleep time, for the session before it
    /// A 6008 or 41 read before the 6005 of its boot, with its last-alive time where it has one.
    std::optional<std::optional<uint32_t>> pendingUnexpected_;
    std::optional<PendingReason> pendingReason_;  ///< a 1074 read before the end it asked for
};

/// Why a log read to its end gave no session; onlyUsers where it gave users alone (the logins
/// that wtmpdb import writes from an old wtmp, without its boots).
ReadProblem NothingToShow(const EventSource& source, uint64_t recordsRead, bool onlyUsers) {
    std::string channel = source.Channel();
    if (!channel.empty() && channel != "System") {
        return {ProblemCode::OtherChannel, {}, std::move(channel)};
    }
    if (onlyUsers) return {ProblemCode::OnlyLogins};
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
        pairing.FromLog(event.log);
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
                pairing.PowerEntry(stamp, TransitionEnd(event), EntersHibernation(event));
                break;
            case SessionEvent::PowerWake:
                pairing.Wake(stamp, ReadWake(event));
                break;
            case SessionEvent::SleepStart:
                pairing.PowerEntry(stamp, SleepOperationEnd(event), false);
                break;
            case SessionEvent::SleepReturn: {
                // The return is written as the system is back: its own time is the wake.
                WakeRecord back;
                back.wake = stamp;
                pairing.Wake(stamp, back);
                break;
            }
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
                    pairing.Logon(stamp, std::move(*user), SignInKey(kind, event));
                }
                break;
            case SessionEvent::ClockChange:
                if (const std::optional<ClockChange> change = ReadClockChange(event)) {
                    pairing.ClockChanged(*change);
                }
                break;
            case SessionEvent::Logoff:
                if (std::optional<SessionUser> user = KeptUser(kind, event, source)) {
                    pairing.Logoff(stamp, std::move(*user), SignInKey(kind, event));
                }
                break;
            case SessionEvent::LoginLogout:
                if (const std::optional<std::string> key = SignInKey(kind, event)) {
                    pairing.Logout(stamp, *key);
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
    } else if (history.empty() || pairing.OnlyUsers()) {
        outcome.remark = {NothingToShow(source, recordsRead, pairing.OnlyUsers())};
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
