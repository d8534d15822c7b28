#include "history/logs/merged_source.h"

#include <algorithm>
#include <utility>

#include "shared/parallel_for.h"

namespace {

/// Appends the bytes of a number, as the machine holds them.
template <typename Number>
void AppendBytes(std::string& identity, Number number) {
    identity.append(reinterpret_cast<const char*>(&number), sizeof number);
}

/// Appends text with its length before it, so that no two events give the same identity.
void AppendField(std::string& identity, std::string_view text) {
    AppendBytes(identity, text.size());
    identity += text;
}

/// Appends '-' for none, else '+' and the field.
void AppendOptionalField(std::string& identity, const std::optional<std::string_view>& text) {
    if (text) {
        identity += '+';
        AppendField(identity, *text);
    } else {
        identity += '-';
    }
}

}  // namespace

std::string RecordIdentity(const LogEvent& event) {
    // Numbers as their bytes: a numbered record's identity fits in a string's own room, with
    // nothing to allocate for the most records a merge sees.
    std::string identity;
    if (event.recordNumber) {
        identity += 'n';
        AppendBytes(identity, *event.recordNumber);
        AppendBytes(identity, event.time);
        return identity;
    }
    AppendBytes(identity, event.time);
    AppendBytes(identity, event.eventId);
    AppendField(identity, event.provider);
    AppendField(identity, event.userSid);
    AppendField(identity, event.user);
    for (const EventValueField& row : kEventValueFields) {
        const std::optional<std::string>& value = event.values.*row.field;
        AppendOptionalField(identity,
                            value ? std::optional<std::string_view>(*value) : std::nullopt);
    }
    std::optional<std::string_view> binary;
    if (event.binary) {
        binary.emplace(reinterpret_cast<const char*>(event.binary->data()), event.binary->size());
    }
    AppendOptionalField(identity, binary);
    AppendField(identity, event.place.terminal);
    AppendField(identity, event.place.host);
    AppendField(identity, event.place.session);
    AppendField(identity, event.computer);
    return identity;
}

namespace {

/// The records all lanes may hold read ahead at once, and the bounds of one lane's share: a
/// share big enough to keep its thread busy, and memory that stays the same however many
/// logs a computer has.
constexpr std::size_t kReadAheadRecords = 16384;
constexpr std::size_t kMinReadAhead = 16, kMaxReadAhead = 1024;

/// The records given last that the duplicate check keeps besides those of the current second.
constexpr std::size_t kRecentRecords = 4096;

}  // namespace

MergedSource::MergedSource(std::vector<Log> logs, unsigned threads)
    : threads_(threads),
      batch_(std::clamp(kReadAheadRecords / std::max<std::size_t>(logs.size(), 1), kMinReadAhead,
                        kMaxReadAhead)) {
    lanes_.reserve(logs.size());
    for (Log& log : logs) {
        lanes_.push_back(
            Lane{std::move(log.file), std::move(log.source), {}, false, false, 0, false});
    }
}

bool MergedSource::Open() {
    given_.clear();
    givenOrder_.clear();
    newestGiven_.reset();
    lastGiven_ = 0;
    problems_.clear();
    // Each lane is its own log: they open and read their first records side by side.
    std::vector<char> opened(lanes_.size(), 0);
    ForEachInParallel(lanes_.size(), threads_, [this, &opened](std::size_t i) {
        Lane& lane = lanes_[i];
        lane.ahead.clear();
        lane.anyRecord = false;
        opened[i] = lane.log->Open();
        lane.failed = !opened[i];
        lane.ended = !opened[i];
        if (opened[i]) ReadAhead(lane, batch_);
    });
    if (std::find(opened.begin(), opened.end(), 1) == opened.end()) {
        GatherProblems();
        return false;
    }
    return true;
}

void MergedSource::ReadAhead(Lane& lane, std::size_t count) {
    const std::size_t index = static_cast<std::size_t>(&lane - lanes_.data());
    while (!lane.ended && lane.ahead.size() < count) {
        LogEvent& event = lane.ahead.emplace_back();
        const ReadStatus status = lane.log->ReadOlder(event);
        if (status != ReadStatus::Record) {
            lane.ahead.pop_back();
            lane.ended = true;
            lane.failed = status == ReadStatus::Failed;
            return;
        }
        event.log = index;
        if (!lane.anyRecord) {
            lane.anyRecord = true;
            lane.newest = event.time;
        }
    }
}

void MergedSource::Refill() {
    std::vector<Lane*> low;
    for (Lane& lane : lanes_) {
        if (!lane.ended && lane.ahead.size() <= batch_ / 2) low.push_back(&lane);
    }
    ForEachInParallel(low.size(), threads_,
                      [this, &low](std::size_t i) { ReadAhead(*low[i], batch_); });
}

MergedSource::Lane* MergedSource::Next() {
    Lane* best = nullptr;
    for (Lane& lane : lanes_) {
        if (lane.ahead.empty()) continue;
        const LogEvent& head = lane.ahead.front();
        const LogEvent* bestHead = best == nullptr ? nullptr : &best->ahead.front();
        if (bestHead == nullptr || head.time > bestHead->time ||
            (head.time == bestHead->time &&
             head.recordNumber.value_or(0) > bestHead->recordNumber.value_or(0))) {
            best = &lane;
        }
    }
    return best;
}

void MergedSource::Remember(std::string identity, std::size_t lane, uint32_t time) {
    lastGiven_ = time;
    if (given_.try_emplace(identity, Given{lane, time}).second) {
        givenOrder_.push_back(std::move(identity));
    }
    while (givenOrder_.size() > kRecentRecords) {
        const auto oldest = given_.find(givenOrder_.front());
        if (oldest->second.time == lastGiven_) break;
        given_.erase(oldest);
        givenOrder_.pop_front();
    }
}

ReadStatus MergedSource::ReadOlder(LogEvent& event) {
    for (;;) {
        if (std::any_of(lanes_.begin(), lanes_.end(),
                        [](const Lane& lane) { return lane.ahead.empty() && !lane.ended; })) {
            Refill();
        }
        Lane* lane = Next();
        if (lane == nullptr) break;
        const std::size_t index = static_cast<std::size_t>(lane - lanes_.data());
        LogEvent& head = lane->ahead.front();
        std::string identity = RecordIdentity(head);
        const auto seen = given_.find(identity);
        if (seen != given_.end() && seen->second.lane != index) {
            lane->ahead.pop_front();
            continue;
        }
        Remember(std::move(identity), index, head.time);
        std::swap(event, head);
        lane->ahead.pop_front();
        if (!newestGiven_) newestGiven_ = event.time;
        return ReadStatus::Record;
    }
    GatherProblems();
    const bool anyFailed =
        std::any_of(lanes_.begin(), lanes_.end(), [](const Lane& lane) { return lane.failed; });
    return anyFailed ? ReadStatus::Failed : ReadStatus::End;
}

void MergedSource::GatherProblems() {
    problems_.clear();
    for (const Lane& lane : lanes_) {
        for (ReadProblem problem : lane.log->Problems()) {
            if (problem.file.empty()) problem.file = lane.file;
            problems_.push_back(std::move(problem));
        }
    }
}

std::optional<uint32_t> MergedSource::NewestStamp() const {
    std::optional<uint32_t> newest;
    for (const Lane& lane : lanes_) {
        std::optional<uint32_t> stamp = lane.log->NewestStamp();
        if (!stamp && lane.anyRecord) stamp = lane.newest;
        if (stamp && (!newest || *stamp > *newest)) newest = stamp;
    }
    if (newest && newestGiven_ && *newest <= *newestGiven_) return std::nullopt;
    return newest;
}

std::string MergedSource::Channel() const {
    return lanes_.empty() ? std::string() : lanes_.front().log->Channel();
}

const char* MergedSource::Kind() const {
    return lanes_.empty() ? "merged" : lanes_.front().log->Kind();
}

std::string MergedSource::AccountOfSid(std::string_view sid) {
    return lanes_.empty() ? EventSource::AccountOfSid(sid) : lanes_.front().log->AccountOfSid(sid);
}

std::span<const std::string> MergedSource::LoggedAccountsOfSid(std::string_view sid) {
    for (Lane& lane : lanes_) {
        const auto accounts = lane.log->LoggedAccountsOfSid(sid);
        if (!accounts.empty()) return accounts;
    }
    return {};
}
