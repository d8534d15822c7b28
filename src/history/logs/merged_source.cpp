#include "history/logs/merged_source.h"

#include <algorithm>
#include <utility>

#include "shared/parallel_for.h"

namespace {

/// Appends text with its length before it, so that no two events give the same identity.
void AppendField(std::string& identity, std::string_view text) {
    identity += std::to_string(text.size());
    identity += ':';
    identity += text;
}

void AppendOptionalField(std::string& identity, const std::optional<std::string>& text) {
    if (text) {
        AppendField(identity, *text);
    } else {
        identity += '-';
    }
}

}  // namespace

std::string RecordIdentity(const LogEvent& event) {
    std::string identity = std::to_string(event.time);
    if (event.recordNumber) return 'n' + std::to_string(*event.recordNumber) + ' ' + identity;
    identity += ' ' + std::to_string(event.eventId);
    AppendField(identity, event.provider);
    AppendField(identity, event.userSid);
    AppendField(identity, event.user);
    for (const EventValueField& row : kEventValueFields)
        AppendOptionalField(identity, event.values.*row.field);
    if (event.binary) {
        AppendField(identity, std::string_view(reinterpret_cast<const char*>(event.binary->data()),
                                               event.binary->size()));
    } else {
        identity += '-';
    }
    AppendField(identity, event.place.terminal);
    AppendField(identity, event.place.host);
    AppendField(identity, event.place.session);
    AppendField(identity, event.computer);
    return identity;
}

MergedSource::MergedSource(std::vector<Log> logs, unsigned threads) : threads_(threads) {
    lanes_.reserve(logs.size());
    for (Log& log : logs) {
        lanes_.push_back(
            Lane{std::move(log.file), std::move(log.source), {}, false, false, 0, false});
    }
}

bool MergedSource::Open() {
    given_.clear();
    newestGiven_.reset();
    problems_.clear();
    // Each lane is its own log: they open and read their first records side by side.
    std::vector<char> opened(lanes_.size(), 0);
    ForEachInParallel(lanes_.size(), threads_, [this, &opened](std::size_t i) {
        Lane& lane = lanes_[i];
        lane.live = false;
        lane.anyRecord = false;
        opened[i] = lane.log->Open();
        lane.failed = !opened[i];
        if (opened[i]) Advance(lane);
    });
    if (std::find(opened.begin(), opened.end(), 1) == opened.end()) {
        GatherProblems();
        return false;
    }
    return true;
}

void MergedSource::Advance(Lane& lane) {
    const ReadStatus status = lane.log->ReadOlder(lane.head);
    lane.live = status == ReadStatus::Record;
    if (lane.live && !lane.anyRecord) {
        lane.anyRecord = true;
        lane.newest = lane.head.time;
    }
    if (status == ReadStatus::Failed) lane.failed = true;
}

MergedSource::Lane* MergedSource::Next() {
    Lane* best = nullptr;
    for (Lane& lane : lanes_) {
        if (!lane.live) continue;
        if (best == nullptr || lane.head.time > best->head.time ||
            (lane.head.time == best->head.time &&
             lane.head.recordNumber.value_or(0) > best->head.recordNumber.value_or(0))) {
            best = &lane;
        }
    }
    return best;
}

ReadStatus MergedSource::ReadOlder(LogEvent& event) {
    while (Lane* lane = Next()) {
        const std::size_t index = static_cast<std::size_t>(lane - lanes_.data());
        const auto [seen, fresh] = given_.try_emplace(RecordIdentity(lane->head), index);
        if (!fresh && seen->second != index) {
            Advance(*lane);
            continue;
        }
        std::swap(event, lane->head);
        if (!newestGiven_) newestGiven_ = event.time;
        Advance(*lane);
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
