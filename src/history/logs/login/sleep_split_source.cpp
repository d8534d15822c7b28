#include "history/logs/login/sleep_split_source.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "history/event_codes.h"

namespace {

using event_codes::IsEvent;
using event_codes::kLoginLogLogout;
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
    // A logout of the sleep's second came before it.
    const auto heldAtSleep = [&](const Span& span) {
        return span.login < sleepStart && (!span.logout || *span.logout > sleepStart);
    };
    for (auto user = stretch.users.rbegin(); user != stretch.users.rend(); ++user) {
        if (std::none_of(user->spans.begin(), user->spans.end(), heldAtSleep)) continue;
        LogEvent copy = user->login;
        copy.time = returnTime;
        carried_.push_back(std::move(copy));
    }
}

const SleepSplitSource::Stretch& SleepSplitSource::StretchOf(uint32_t sleepStart) {
    if (stretchRead_ && (!stretch_.from || *stretch_.from < sleepStart)) return stretch_;
    stretch_ = {};
    stretchRead_ = true;
    // Each terminal's oldest logout read so far, which is the first after a login on it read
    // next.
    std::map<std::string, uint32_t, std::less<>> logouts;
    while (aheadReadable_) {
        if (ahead_->ReadOlder(aheadEvent_) != ReadStatus::Record) {
            aheadReadable_ = false;
            break;
        }
        const LogEvent& event = aheadEvent_;
        const uint16_t code = event.Code();
        if (IsEvent(event.provider, code, kLoginLogLogout)) {
            // Of one second, the login log's events come before the sleep.
            if (event.time > sleepStart) continue;
            if (const auto known = logouts.find(event.place.terminal); known != logouts.end()) {
                known->second = event.time;
            } else if (logouts.size() < kMaxLoggedOutTerminals) {
                logouts.emplace(event.place.terminal, event.time);
            }
            continue;
        }
        if (event.time >= sleepStart) continue;
        if (code == kBootEvent || code == kShutdownEvent) {
            stretch_.from = event.time;
            break;
        }
        if (code != kServiceControlEvent) continue;
        const auto logout = logouts.find(event.place.terminal);
        AddLogin(event, logout == logouts.end() ? std::nullopt : std::optional(logout->second));
    }
    return stretch_;
}

void SleepSplitSource::AddLogin(const LogEvent& login, std::optional<uint32_t> logout) {
    auto& users = stretch_.users;
    const auto same = std::find_if(users.begin(), users.end(),
                                   [&](const StretchUser& u) { return SameUser(u.login, login); });
    StretchUser user;
    if (same != users.end()) {
        user = std::move(*same);
        users.erase(same);
    }
    user.login = login;
    // Read newest first, this login is older than the user's others: its logout, the first
    // on its terminal after it, is no later than theirs.
    // Past kMaxSpansPerUser the oldest are joined, the user counted as logged in between them,
    // so that no log of endless logins can make the list grow without bound.
    std::vector<Span>& spans = user.spans;
    if (!spans.empty() &&
        (!logout || *logout >= spans.back().login || spans.size() >= kMaxSpansPerUser)) {
        spans.back().login = login.time;
    } else {
        spans.push_back({login.time, logout});
    }
    users.push_back(std::move(user));
    if (users.size() > kMaxCarriedUsers) users.erase(users.begin());
}
