/*
 * Holds one page of events in memory and gives them out newest first. Open fills the first page
 * through Gather; ReadOlder walks it with next_ and, once it is used up, has NextPage fetch
 * another through GatherOlder. Both forms of Add store texts as places in texts_, which is cleared
 * along with events_ for a new page, so a place means nothing beyond its page. Damage is held back
 * until the gathered events have been given.
 */
#include "history/logs/login/gathered_source.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "history/event_codes.h"

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;

/// Of events at one instant, the one that comes last in a session ranks highest.
int Rank(uint32_t eventId) {
    switch (eventId) {
        case kShutdownEvent:
            return 3;
        case event_codes::kLoginLogLogout.code:
            return 2;
        case kBootEvent:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

bool GatheredSource::Open() {
    problems_.clear();
    damage_.clear();
    events_.clear();
    texts_.Clear();
    next_ = 0;
    opened_ = false;
    ReadProblem problem;
    if (!Gather(problem, damage_)) {
        problems_ = {std::move(problem)};
        return false;
    }
    PutNewestFirst();
    opened_ = true;
    return true;
}

void GatheredSource::PutNewestFirst() {
    // Times play no part here, so an event keeps its place even where the clock ran back.
    if (order_ == Order::AsAdded) {
        std::reverse(events_.begin(), events_.end());
    } else {
        // Descending, so at one micros and order a shutdown (3) comes before a boot (0).
        std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return std::tuple(a.micros, a.order, Rank(a.eventId)) >
                   std::tuple(b.micros, b.order, Rank(b.eventId));
        });
    }
}

bool GatheredSource::NextPage() {
    events_.clear();
    texts_.Clear();
    next_ = 0;
    // A page can add nothing and still have older ones behind it; only false from GatherOlder ends
    // the search.
    while (events_.empty() && GatherOlder(damage_)) {
    }
    if (events_.empty()) return false;
    PutNewestFirst();
    return true;
}

ReadStatus GatheredSource::ReadOlder(LogEvent& event) {
    if (!opened_) {
        // The reason of a failed Open is kept; NotOpened is told only where there is none.
        if (problems_.empty()) problems_ = {{ProblemCode::NotOpened}};
        return ReadStatus::Failed;
    }
    if (next_ == events_.size() && !NextPage()) {
        if (damage_.empty()) return ReadStatus::End;
        problems_ = damage_;
        return ReadStatus::Failed;
    }
    const Event& next = events_[next_++];
    event.Clear();
    event.eventId = next.eventId;
    event.time = static_cast<uint32_t>(next.micros / kMicrosPerSecond);
    if (next.user != TextPool::kEmpty) event.user = texts_.At(next.user);
    event.place.terminal = texts_.At(next.terminal);
    event.place.host = texts_.At(next.host);
    event.place.session = texts_.At(next.session);
    event.provider = texts_.At(next.provider);
    if (next.value != kNoValue) {
        // The callback ignores which value is asked for, as an event here holds one at most.
        FillEventValues(event, [&](const event_codes::EventValue&) {
            return std::optional<std::string>(texts_.At(next.value));
        });
    }
    event.computer = computer_;
    return ReadStatus::Record;
}

void GatheredSource::Add(uint32_t eventId, uint64_t micros, int64_t order, std::string user,
                         LoginPlace place) {
    // Keeps the cast to 32-bit seconds in ReadOlder from wrapping: 4294967295999999 is kept,
    // 4294967296000000 is dropped.
    if (micros / kMicrosPerSecond > std::numeric_limits<uint32_t>::max()) return;
    events_.push_back({micros, order, eventId, texts_.Place(user), texts_.Place(place.terminal),
                       texts_.Place(place.host), texts_.Place(place.session), TextPool::kEmpty,
                       kNoValue});
}

void GatheredSource::Add(const event_codes::ProviderEvent& event, uint64_t micros, int64_t order,
                         std::optional<std::string> value, LoginPlace place) {
    if (micros / kMicrosPerSecond > std::numeric_limits<uint32_t>::max()) return;
    // An absent value is stored as kNoValue, so that ReadOlder can tell it from an empty text.
    events_.push_back({micros, order, event.code, TextPool::kEmpty, texts_.Place(place.terminal),
                       texts_.Place(place.host), texts_.Place(place.session),
                       texts_.Place(std::string(event.provider)),
                       value ? texts_.Place(*value) : kNoValue});
}
