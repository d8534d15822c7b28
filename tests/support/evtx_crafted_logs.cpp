#include "support/evtx_crafted_logs.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/le_bytes.h"

namespace {

using Values = std::vector<std::pair<uint8_t, std::vector<uint8_t>>>;

constexpr int64_t kBombTime = 1700000000;

/// The System of an EventLog 6005, inside an open Event, whose record number and time are the
/// instance's values 1 and 2.
void SessionSystemOfValues(EvtxBinaryXmlWriter& t) {
    t.Open("System");
    t.CloseStart();
    t.Open("Provider", true);
    t.Attribute("Name");
    t.Text("EventLog");
    t.CloseEmpty();
    t.Open("EventID");
    t.CloseStart();
    t.Text("6005");
    t.End();
    t.Open("TimeCreated", true);
    t.Attribute("SystemTime");
    t.Substitution(2, 0x11);
    t.CloseEmpty();
    t.Open("EventRecordID");
    t.CloseStart();
    t.Substitution(1, 0x0A);
    t.End();
    t.End();
}

/// Data elements each given value 0 as a string array, all of one name written once.
void ArrayDataElements(EvtxBinaryXmlWriter& t, int elements) {
    std::size_t name = 0;
    for (int i = 0; i < elements; ++i) {
        if (i == 0) {
            name = t.Here() + 11;
            t.Open("Data");
        } else {
            t.OpenNamedAt(name);
        }
        t.CloseStart();
        t.Substitution(0, 0x81);
        t.End();
    }
}

Values SessionValues(std::vector<uint8_t> first, uint8_t type, uint64_t id) {
    return {{type, std::move(first)},
            {0x0A, LeBytes(id, 8)},
            {0x11, LeBytes(EvtxFileTime(kBombTime + static_cast<int64_t>(id) * 60), 8)}};
}

void AddOrThrow(EvtxChunkWriter& chunk, uint64_t id,
                const std::function<void(EvtxBinaryXmlWriter&)>& body) {
    if (!chunk.AddRecord(id, kBombTime, body)) {
        throw std::length_error("the crafted records do not fit one chunk");
    }
}

}  // namespace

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

std::vector<uint8_t> StringArrayBomb(int elements, std::size_t nuls, int records,
                                     uint64_t firstId) {
    EvtxChunkWriter chunk;
    std::size_t definition = 0;
    for (uint64_t id = firstId; id < firstId + static_cast<uint64_t>(records); ++id) {
        AddOrThrow(chunk, id, [&](EvtxBinaryXmlWriter& xml) {
            xml.FragmentHeader();
            if (id == firstId) {
                definition = xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
                    t.Open("Event");
                    t.CloseStart();
                    SessionSystemOfValues(t);
                    t.Open("EventData");
                    t.CloseStart();
                    ArrayDataElements(t, elements);
                    t.End();
                    t.End();
                });
            } else {
                xml.TemplateReference(definition);
            }
            xml.Values(SessionValues(std::vector<uint8_t>(2 * nuls, 0), 0x81, id));
        });
    }
    return chunk.Finish();
}

std::vector<uint8_t> FanOutBomb(int uses, int elements, std::size_t nuls) {
    EvtxChunkWriter chunk;
    std::size_t definition = 0;
    AddOrThrow(chunk, 1, [&](EvtxBinaryXmlWriter& xml) {
        xml.FragmentHeader();
        definition =
            xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) { ArrayDataElements(t, elements); });
        xml.Values({{0x81, std::vector<uint8_t>(2, 0)}});
    });
    std::vector<uint8_t> instance;
    EvtxBinaryXmlWriter value(instance, 0);
    value.FragmentHeader();
    value.TemplateReference(definition);
    value.Values({{0x81, std::vector<uint8_t>(2 * nuls, 0)}});
    AddOrThrow(chunk, 2, [&](EvtxBinaryXmlWriter& xml) {
        xml.FragmentHeader();
        xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
            t.Open("Event");
            t.CloseStart();
            SessionSystemOfValues(t);
            t.Open("EventData");
            t.CloseStart();
            for (int i = 0; i < uses; ++i) t.Substitution(0, 0x21);
            t.End();
            t.End();
        });
        xml.Values(SessionValues(instance, 0x21, 2));
    });
    return chunk.Finish();
}

std::vector<std::vector<uint8_t>> StringArrayBombs(int chunks, int elements, std::size_t nuls,
                                                   int records) {
    std::vector<std::vector<uint8_t>> bombs;
    for (int c = 0; c < chunks; ++c) {
        bombs.push_back(
            StringArrayBomb(elements, nuls, records, 1 + static_cast<uint64_t>(c * records)));
    }
    return bombs;
}

std::vector<uint8_t> OverlappingTemplates() {
    // Each word is a definition's next offset, a part of its GUID, its length, or its binary
    // XML, whose first byte ends it at once.
    constexpr uint32_t kLength = 0xEA00;
    constexpr int kDefinitions = 9, kWordsEach = 6;
    EvtxChunkWriter chunk;
    std::size_t words = 0;
    AddOrThrow(chunk, 1, [&](EvtxBinaryXmlWriter& xml) {
        PlainEvent(xml, 1);
        words = xml.Here();
        for (int i = 0; i < kDefinitions + kWordsEach; ++i) xml.Le(kLength, 4);
    });
    for (uint64_t id = 2; id < 2 + kDefinitions; ++id) {
        AddOrThrow(chunk, id, [&](EvtxBinaryXmlWriter& xml) {
            xml.FragmentHeader();
            xml.TemplateReference(words + 4 * (id - 2));
            xml.Values({});
        });
    }
    return chunk.Finish();
}

std::vector<uint8_t> ManySteps(int records, int elements) {
    EvtxChunkWriter chunk;
    std::size_t definition = 0;
    for (uint64_t id = 1; id <= static_cast<uint64_t>(records); ++id) {
        AddOrThrow(chunk, id, [&](EvtxBinaryXmlWriter& xml) {
            xml.FragmentHeader();
            if (id == 1) {
                definition = xml.InlineTemplate([&](EvtxBinaryXmlWriter& t) {
                    const std::size_t name = t.Here() + 11;
                    t.Open("x");
                    t.End();
                    for (int i = 1; i < elements; ++i) {
                        t.OpenNamedAt(name);
                        t.End();
                    }
                });
            } else {
                xml.TemplateReference(definition);
            }
            xml.Values({});
        });
    }
    return chunk.Finish();
}
