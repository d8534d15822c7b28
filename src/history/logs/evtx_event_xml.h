#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/event_codes.h"

/// What the pairing rules read of one .evtx record, from the record's XML as libevtx renders it
/// (the System values as the record itself gives them, not libevtx's header accessors).
struct EvtxEventXml {
    struct Value {
        std::string name;  ///< empty when the event data does not name its values
        std::string text;
    };

    std::optional<uint64_t> recordId;    ///< System/EventRecordID
    std::optional<int64_t> timeCreated;  ///< System/TimeCreated@SystemTime, whole seconds since
                                         ///< 1970-01-01 UTC (earlier times negative)
    std::string userSid;                 ///< System/Security@UserID; empty when none
    std::vector<Value> values;           ///< EventData/Data, in order
    /// EventData/Binary, its hexadecimal text as bytes; nothing when there is none or its text
    /// is not whole pairs of hexadecimal digits.
    std::optional<std::vector<uint8_t>> binary;
};

/// Reads xml, the rendering of one record: elements, attributes and character references as
/// XML writes them (the five named entities and &#...;). Stops at the first thing that is not
/// well-formed and keeps what was read before; a value of the wrong form is left out.
EvtxEventXml ParseEvtxEventXml(std::string_view xml);

/// The text of value: the value of that name, or, when no value has a name, the one at its
/// place. Nothing when there is none.
const std::string* FindEventValue(const EvtxEventXml& event, const event_codes::EventValue& value);
