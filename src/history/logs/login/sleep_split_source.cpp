#include "history/logs/login/sleep_split_source.h"

#include <algorithm>
#include <utility>

#include "history/event_codes.h"

namespace {

using event_codes::IsEvent;
using event_codes::kSystemdSleepReturn;
using event_codes::kSystemdSleepStart;

bool IsSleepStart(const LogEvent& event) {
    return IsEvent(event.provider, event.Code(), kSystemdSleepStart);
}

bool IsSleepEvent(const LogEvent& event) {
    return IsSleepStart(event) || IsEvent(event.provider, event.Code(), kSystemdSleepReturn);
}

bool SameUser(const LogEvent& a, const LogEvent& b) {
    return a.user == b.user && a.place.terminal == b.place.terminal && a.place.host == b.place.host;
}

}  // namespace

SleepSplitSource::SleepSplitSource(std::unique_ptr<EventSource> log,
                                   std::unique_ptr<EventSource> ahead,
                                   std::unique_ptr<EventSource> journal)
    : log_(std::move(log)), ahead_(std::move(ahead)), journal_(std::move(journal)) {}

bool SleepSplitSource::Open() {
    sleeps_.clear();
    nextSleep_ = 0;
    carried_.clear();
    stretch_ = {};
    stretchRead_ = false;
    aheadReadable_ = false;
    journalRemark_.clear();
    ended_ = false;
    headStatus_ = ReadStatus::Failed;
    if (!log_->Open()) return false;

    ReadStatus status = ReadStatus::Failed;
    if (journal_->Open()) {
        LogEvent event;
        while ((status = journal_->ReadOlder(event)) == ReadStatus::Record) {
            if (!IsSleepEvent(event)) continue;
            sleeps_.push_back({event.Code(), event.time, event.values.sleepOperation});
        }
    }
    if (status == ReadStatus::Failed) {
        journalRemark_ = {{ProblemCode::JournalSleepsUnread}};
        const ReadProblems& why = journal_->Problems();
        journalRemark_.insert(journalRemark_.end(), why.begin(), why.end());
    }
    aheadReadable_ = ahead_->Open();
    Advance();
    return true;
}

const ReadProblems& SleepSplitSource::Problems() const {
    return ended_ ? endRemark_ : log_->Problems();
}

void SleepSplitSource::Advance() { headStatus_ = log_->ReadOlder(head_); }

ReadStatus SleepSplitSource::ReadOlder(LogEvent& event) {
    if (!carried_.empty()) {
        event = std::move(carried_.back());
        carried_.pop_back();
        return ReadStatus::Record;
    }
    if (headStatus_ == ReadStatus::Failed) return ReadStatus::Failed;
    if (headStatus_ == ReadStatus::End) {
        // The journal may keep months the login log no longer does: their sleeps split nothing.
        ended_ = true;
        endRemark_ = log_->Problems();
        endRemark_.insert(endRemark_.end(), journalRemark_.begin(), journalRemark_.end());
        return ReadStatus::End;
    }
    if (nextSleep_ < sleeps_.size()) {
        const Sleep& sleep = sleeps_[nextSleep_];
        const bool start = sleep.code == kSystemdSleepStart.code;
        // Of one second, a sleep comes after the login log's events and a return before them.
        if (sleep.time > head_.time || (sleep.time == head_.time && start)) {
            ++nextSleep_;
            event.Clear();
            event.provider = (start ? kSystemdSleepStart : kSystemdSleepReturn).provider;
            event.eventId = sleep.code;
            event.time = sleep.time;
            event.values.sleepOperation = sleep.operation;
            if (!start) {
                const bool slept = nextSleep_ < sleeps_.size() &&
                                   sleeps_[nextSleep_].code == kSystemdSleepStart.code;
                CarryUsers(slept ? sleeps_[nextSleep_].time : sleep.time, sleep.time);
            }
            return ReadStatus::Record;
        }
    }
    std::swap(event, head_);
    Advance();
    return ReadStatus::Record;
}

void SleepSplitSource::CarryUsers(uint32_t sleepStart, uint32_t returnTime) {
    const Stretch& stretch = StretchOf(sleepStart);
    // The newest at the queue's back, which goes first: the oldest is read last, and so names
    // the session as its earliest login does.
    for (auto login = stretch.logins.rbegin(); login != stretch.logins.rend(); ++login) {
        if (login->time >= sleepStart) continue;
        LogEvent copy = *login;
        copy.time = returnTime;
        carried_.push_back(std::move(copy));
    }
}

const SleepSplitSource::Stretch& SleepSplitSource::StretchOf(uint32_t sleepStart) {
    if (stretchRead_ && (!stretch_.from || *stretch_.from < sleepStart)) return stretch_;
    stretch_ = {};
    stretchRead_ = true;
    while (aheadReadable_) {
        if (ahead_->ReadOlder(aheadEvent_) != ReadStatus::Record) {
            aheadReadable_ = false;
            break;
        }
        const LogEvent& event = aheadEvent_;
        if (event.time >= sleepStart) continue;
        const uint16_t code = event.Code();
        if (code == kBootEvent || code == kShutdownEvent) {
            stretch_.from = event.time;
            break;
        }
        if (code != kServiceControlEvent) continue;
        auto& logins = stretch_.logins;
        const auto same = std::find_if(logins.begin(), logins.end(),
                                       [&](const LogEvent& l) { return SameUser(l, event); });
        if (same != logins.end()) logins.erase(same);
        logins.push_back(event);
        if (logins.size() > kMaxCarriedUsers) logins.erase(logins.begin());
    }
    return stretch_;
}
