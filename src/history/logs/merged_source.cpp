#include "history/logs/merged_source.h"

#include <algorithm>
#include <functional>
#include <string_view>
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

/// Mixes a record's number and time into a hash whose every bit depends on both.
std::size_t MixedHash(uint64_t number, uint32_t time) {
    uint64_t mixed = number * 0x9E3779B97F4A7C15ULL + time;
    mixed ^= mixed >> 29;
    mixed *= 0xBF58476D1CE4E5B9ULL;
    mixed ^= mixed >> 32;
    return static_cast<std::size_t>(mixed);
}

}  // namespace

RecordIdentity IdentityOf(const LogEvent& event) {
    RecordIdentity identity;
    identity.time = event.time;
    if (event.recordNumber) {
        // Most records a merge sees: nothing to allocate or to hash byte by byte.
        identity.numbered = true;
        identity.number = *event.recordNumber;
        identity.hash = MixedHash(identity.number, identity.time);
        return identity;
    }
    std::string& values = identity.values;
    AppendBytes(values, event.eventId);
    AppendField(values, event.provider);
    AppendField(values, event.userSid);
    AppendField(values, event.user);
    for (const EventValueField& row : kEventValueFields) {
        const std::optional<std::string>& value = event.values.*row.field;
        AppendOptionalField(values, value ? std::optional<std::string_view>(*value) : std::nullopt);
    }
    std::optional<std::string_view> binary;
    if (event.binary) {
        binary.emplace(reinterpret_cast<const char*>(event.binary->data()), event.binary->size());
    }
    AppendOptionalField(values, binary);
    AppendField(values, event.place.terminal);
    AppendField(values, event.place.host);
    AppendField(values, event.place.session);
    AppendField(values, event.computer);
    identity.hash = MixedHash(std::hash<std::string_view>{}(values), identity.time);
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
        Lane& lane = lanes_.emplace_back();
        lane.file = std::move(log.file);
        lane.log = std::move(log.source);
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
        // On the lane's own thread: the slots' memory is first touched there.
        lane.slots.resize(batch_);
        lane.first = 0;
        lane.count = 0;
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
    while (!lane.ended && lane.count < count) {
        LogEvent& event = lane.slots[(lane.first + lane.count) % lane.slots.size()];
        const ReadStatus status = lane.log->ReadOlder(event);
        if (status != ReadStatus::Record) {
            lane.ended = true;
            lane.failed = status == ReadStatus::Failed;
            return;
        }
        event.log = index;
        if (++lane.count == 1) KeepHead(lane);
        if (!lane.anyRecord) {
            lane.anyRecord = true;
            lane.newest = event.time;
        }
    }
}

void MergedSource::PopFront(Lane& lane) {
    lane.first = (lane.first + 1) % lane.slots.size();
    --lane.count;
    if (lane.count != 0) KeepHead(lane);
}

void MergedSource::KeepHead(Lane& lane) {
    const LogEvent& head = Front(lane);
    lane.headTime = head.time;
    lane.headNumber = head.recordNumber.value_or(0);
}

void MergedSource::Refill() {
    std::vector<Lane*> low;
    for (Lane& lane : lanes_) {
        if (!lane.ended && lane.count <= batch_ / 2) low.push_back(&lane);
    }
    ForEachInParallel(low.size(), threads_,
                      [this, &low](std::size_t i) { ReadAhead(*low[i], batch_); });
}

MergedSource::Lane* MergedSource::Next() {
    Lane* best = nullptr;
    for (Lane& lane : lanes_) {
        if (lane.count == 0) continue;
        if (best == nullptr || lane.headTime > best->headTime ||
            (lane.headTime == best->headTime && lane.headNumber > best->headNumber)) {
            best = &lane;
        }
    }
    return best;
}

void MergedSource::Remember(RecordIdentity identity, std::size_t lane, uint32_t time) {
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
                        [](const Lane& lane) { return lane.count == 0 && !lane.ended; })) {
            Refill();
        }
        Lane* lane = Next();
        if (lane == nullptr) break;
        const std::size_t index = static_cast<std::size_t>(lane - lanes_.data());
        LogEvent& head = Front(*lane);
        RecordIdentity identity = IdentityOf(head);
        const auto seen = given_.find(identity);
        if (seen != given_.end() && seen->second.lane != index) {
            PopFront(*lane);
            continue;
        }
        Remember(std::move(identity), index, head.time);
        // The record given leaves its slot the caller's buffers to read the next one into.
        std::swap(event, head);
        PopFront(*lane);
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
