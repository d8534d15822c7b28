/*
 * Packs added events into flat arrays and rebuilds them one at a time on request. Add appends a
 * small entry to kept_ whose provider, SID and computer are places in names_ and whose values
 * start at an index into values_; those in turn point into the one string texts_. Give walks the
 * same run of values, so what Add pushes for a code and what Give takes for it must match one for
 * one. Ordering moves the entries alone; the values and texts they point at stay put.
 */
#include "history/logs/evtx/evtx_kept_events.h"

#include <algorithm>

void EvtxKeptEvents::Add(const EvtxEvent& event, uint16_t code, uint32_t time) {
    const uint64_t recordId = event.recordId.value_or(0);
    // A missing record number counts as 0. Equal numbers end the ascending run too, since
    // reversing would swap them: 5, 6, 6 is sorted stably instead.
    ascending_ = ascending_ && (kept_.empty() || recordId > kept_.back().recordId);
    Kept kept;
    kept.recordId = recordId;
    kept.time = time;
    kept.code = code;
    kept.provider = names_.Place(event.provider);
    kept.userSid = names_.Place(event.userSid);
    kept.computer = names_.Place(event.computer);
    kept.values = static_cast<uint32_t>(values_.size());
    // In the order of kEventValueFields, as FillEventValues asks for them in Give.
    for (const EventValueField& row : kEventValueFields) {
        if (row.code != code) continue;
        const std::string* text = FindEventValue(event, row.value);
        // A value the event lacks still takes a slot, so that those after it keep their places.
        values_.push_back(text != nullptr ? Put(text->data(), text->size()) : Text{0, kNone});
    }
    if (RulesReadBinary(code)) {
        values_.push_back(event.binary ? Put(reinterpret_cast<const char*>(event.binary->data()),
                                             event.binary->size())
                                       : Text{0, kNone});
    }
    kept_.push_back(kept);
}

void EvtxKeptEvents::OrderNewestFirst() {
    if (ascending_) {
        std::reverse(kept_.begin(), kept_.end());
    } else {
        std::stable_sort(kept_.begin(), kept_.end(),
                         [](const Kept& a, const Kept& b) { return a.recordId > b.recordId; });
    }
    // The list now runs downwards, so a later Add must not take it for ascending; with one event
    // or none both orders are the same.
    ascending_ = kept_.size() <= 1;
}

void EvtxKeptEvents::Give(std::size_t index, LogEvent& event) const {
    const Kept& kept = kept_[index];
    event.Clear();
    event.eventId = kept.code;
    event.time = kept.time;
    event.recordNumber = kept.recordId;
    event.provider = names_.At(kept.provider);
    event.userSid = names_.At(kept.userSid);
    event.computer = names_.At(kept.computer);
    std::size_t value = kept.values;
    FillEventValues(event,
                    [&](const event_codes::EventValue&) { return TextOf(values_[value++]); });
    if (RulesReadBinary(kept.code)) {
        // value now stands just past the code's values, at the slot Add pushed last.
        if (const Text binary = values_[value]; binary.size != kNone) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(texts_.data() + binary.at);
            event.binary.emplace(bytes, bytes + binary.size);
        }
    }
}

void EvtxKeptEvents::Clear() {
    kept_.clear();
    names_.Clear();
    values_.clear();
    texts_.clear();
    ascending_ = true;
}

EvtxKeptEvents::Text EvtxKeptEvents::Put(const char* bytes, std::size_t size) {
    const Text text{static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(size)};
    texts_.append(bytes, size);
    return text;
}

std::optional<std::string> EvtxKeptEvents::TextOf(Text text) const {
    // An empty text has size 0 and comes back as an empty string, not as nothing.
    if (text.size == kNone) return std::nullopt;
    return texts_.substr(text.at, text.size);
}
