#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/event_codes.h"

/// What the pairing rules read of one .evtx record's event.
struct EvtxEvent {
    struct Value {
        std::string name;  ///< empty when the event data does not name its values
        std::string text;
    };

    std::string provider;                ///< System/Provider@Name
    std::optional<uint32_t> eventId;     ///< System/EventID
    std::optional<uint64_t> recordId;    ///< System/EventRecordID
    std::optional<int64_t> timeCreated;  ///< System/TimeCreated@SystemTime, whole seconds since
                                         ///< 1970-01-01 UTC (earlier times negative)
    std::string channel;                 ///< System/Channel, the log that holds the event
    std::string computer;                ///< System/Computer, the computer that wrote it
    std::string userSid;                 ///< System/Security@UserID; empty when none
    std::vector<Value> values;           ///< EventData/Data, in order
    /// EventData/Binary, its hexadecimal text as bytes; nothing when there is none or its text
    /// is not whole pairs of hexadecimal digits.
    std::optional<std::vector<uint8_t>> binary;
};

/// The text of value: the value of that name, or, when no value has a name, the one at its
/// place. Nothing when there is none.
const std::string* FindEventValue(const EvtxEvent& event, const event_codes::EventValue& value);
