/*
 * Turns the XML text of one event into an EvtxEvent in a single pass over its tags. Attributes are
 * taken when an element opens and text when it closes, and only for elements exactly three deep
 * under an Event root. The open element names and the depth are all the state kept between tags.
 */
#include "support/evtx_event_xml.h"

#include <array>

#include "history/time/utc_date_time.h"
#include "shared/whole_number.h"
#include "support/xml_tag_reader.h"

namespace {

constexpr std::size_t kEvent = 1, kSection = 2, kField = 3;  // depths of the elements read

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// Nothing unless the text is whole pairs of hexadecimal digits.
std::optional<std::vector<uint8_t>> HexBytes(std::string_view text) {
    // Empty text passes and gives zero bytes, which is not the same as nothing. "0aFF" gives 0x0A
    // and 0xFF.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

}  // namespace

EvtxEvent ParseEvtxEventXml(std::string_view xml) {
    EvtxEvent event;
    XmlTagReader reader(xml);
    // Names of the open elements down to the fields read; deeper ones are only counted.
    std::array<std::string_view, kField + 1> open{};
    std::size_t depth = 0;
    while (const auto tag = reader.Next()) {
        if (tag->closing) {
            // A closing tag with nothing open ends the reading, and also keeps depth from going
            // below zero.
            if (depth == 0) break;
            // For an EventID of 7036, its closing tag arrives at depth 3 with "7036" as the text
            // before it.
            if (depth == kField && open[kEvent] == "Event") {
                const std::string_view section = open[kSection], field = open[kField];
                if (section == "System" && field == "EventRecordID") {
                    event.recordId = WholeNumber<uint64_t>(tag->textBefore);
                } else if (section == "System" && field == "EventID") {
                    event.eventId = WholeNumber<uint32_t>(tag->textBefore);
                } else if (section == "EventData" && field == "Binary") {
                    event.binary = HexBytes(tag->textBefore);
                } else if (section == "EventData" && field == "Data" && !event.values.empty()) {
                    event.values.back().text = XmlUnescape(tag->textBefore);
                }
            }
            --depth;
            continue;
        }
        const std::size_t level = depth + 1;  // this element's depth
        // Names of closed elements may linger here, but a depth is only reached through an opening
        // tag that overwrites its slot.
        if (level <= kField) open[level] = tag->name;
        if (level == kField && open[kEvent] == "Event") {
            if (open[kSection] == "System" && tag->name == "TimeCreated") {
                if (auto time = XmlAttribute(tag->attributes, "SystemTime")) {
                    event.timeCreated = ParseUtcDateTime(*time);
                }
            } else if (open[kSection] == "System" && tag->name == "Provider") {
                event.provider = XmlAttribute(tag->attributes, "Name").value_or("");
            } else if (open[kSection] == "EventData" && tag->name == "Binary" && tag->empty) {
                // An empty element has no closing tag to bring its text, so the value is set here,
                // present but with no bytes.
                event.binary.emplace();
            } else if (open[kSection] == "System" && tag->name == "Security") {
                event.userSid = XmlAttribute(tag->attributes, "UserID").value_or("");
            } else if (open[kSection] == "EventData" && tag->name == "Data") {
                // The entry is added on opening, so an empty Data still keeps its place among the
                // values; its closing tag, if there is one, fills in the text.
                event.values.push_back({XmlAttribute(tag->attributes, "Name").value_or(""), ""});
            }
        }
        // An empty element is never entered, since no closing tag will come to leave it.
        if (!tag->empty) depth = level;
    }
    return event;
}
