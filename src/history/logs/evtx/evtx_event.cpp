/*
 * Looks an event's value up by name, with its position as the fallback.
 */
#include "history/logs/evtx/evtx_event.h"

const std::string* FindEventValue(const EvtxEvent& event, const event_codes::EventValue& value) {
    bool named = false;
    for (const EvtxEvent::Value& v : event.values) {
        if (v.name == value.name) return &v.text;
        named = named || !v.name.empty();
    }
    // If the sole value is named A, a search for B at position 0 gives nullptr.
    if (named || value.position >= event.values.size()) return nullptr;
    return &event.values[value.position].text;
}
