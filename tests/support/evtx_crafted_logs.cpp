/*
 * Makes chunks of .evtx records for tests, from ordinary events up to templates nested in their
 * own values. PlainEvent spells out a whole record through the binary XML writer, and NestedValues
 * puts two such records around the nested one in a single chunk.
 */
#include "support/evtx_crafted_logs.h"

#include <string>
#include <utility>

std::vector<std::vector<uint8_t>> ThreeChunks() {
    std::vector<std::vector<uint8_t>> chunks;
    for (uint64_t c = 0; c < 3; ++c) {
        std::vector<EvtxTestEvent> events;
        // Chunk c holds records 3c + 1 to 3c + 3, so the middle one has 4, 5 and 6. Each chunk
        // gets its own EvtxChunksOf call, which keeps the split at three however much room is
        // left.
        for (uint64_t id = 3 * c + 1; id <= 3 * c + 3; ++id) {
            events.push_back({"EventLog",
                              static_cast<uint16_t>(id % 2 ? 6005 : 6006),
                              id,
                              1700000000 + static_cast<int64_t>(id) * 60,
                              "",
                              {}});
        }
        chunks.push_back(EvtxChunksOf(events).at(0));
    }
    return chunks;
}

void PlainEvent(EvtxBinaryXmlWriter& xml, uint64_t id, int depth) {
    xml.FragmentHeader();
    xml.Open("Event");
    xml.CloseStart();
    xml.Open("System");
    xml.CloseStart();
    xml.Open("Provider", true);
    xml.Attribute("Name");
    xml.Text("EventLog");
    xml.CloseEmpty();
    xml.Open("EventID");
    xml.CloseStart();
    xml.Text("6005");
    xml.End();
    xml.Open("TimeCreated", true);
    xml.Attribute("SystemTime");
    // The remainder keeps the seconds to one digit: record 12 gets 00:00:02.5.
    xml.Text("2024-01-01T00:00:0" + std::to_string(id % 10) + ".5Z");
    xml.CloseEmpty();
    xml.Open("EventRecordID");
    xml.CloseStart();
    xml.Text(std::to_string(id));
    xml.End();
    xml.End();
    // System is closed by now, so these hang straight from Event: depth 2 gives x within x.
    for (int i = 0; i < depth; ++i) {
        xml.Open("x");
        xml.CloseStart();
    }
    for (int i = 0; i < depth; ++i) xml.End();
    xml.End();
    xml.EndOfFragment();
}

std::vector<uint8_t> NestedValues(int uses, int levels, int wrapped) {
    EvtxChunkWriter chunk;
    chunk.AddRecord(1, 1700000000, [](EvtxBinaryXmlWriter& xml) { PlainEvent(xml, 1); });
    chunk.AddRecord(2, 1700000060, [&](EvtxBinaryXmlWriter& xml) {
        xml.FragmentHeader();
        const std::size_t definition = xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
            for (int i = 0; i < wrapped; ++i) {
                t.Open("Event");
                t.CloseStart();
            }
            for (int i = 0; i < uses; ++i) t.Substitution(0, 0x21);
            for (int i = 0; i < wrapped; ++i) t.End();
        });
        std::vector<uint8_t> inner = {0x0F, 1, 1, 0};  // the innermost: a fragment of no elements
        // Each level adds 22 bytes around the last: 6 of tokens, 8 of template offsets and 8 of
        // value count and descriptor. Two levels make 48 bytes from the first 4. Each level also
        // multiplies the expansion by uses, so 2 uses and 3 levels reach the innermost fragment 16
        // times.
        for (int level = 0; level < levels; ++level) {
            std::vector<uint8_t> outer = {0x0F, 1, 1, 0, 0x0C, 1};
            std::vector<uint8_t> head;
            EvtxBinaryXmlWriter w(head, 0);
            w.Le(definition, 4);
            w.Le(definition, 4);
            w.Values({{0x21, inner}});
            outer.insert(outer.end(), head.begin(), head.end());
            inner = std::move(outer);
        }
        xml.Values({{0x21, inner}});
    });
    chunk.AddRecord(3, 1700000120, [](EvtxBinaryXmlWriter& xml) { PlainEvent(xml, 3); });
    return chunk.Finish();
}
