// One record's binary XML decoded into what the rules read, in made-up chunks.
#include "history/logs/evtx/evtx_binary_xml.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_layout.h"
#include "support/evtx_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Body = std::function<void(EvtxBinaryXmlWriter&)>;

// Each character becomes its byte and a zero, which is UTF-16 little-endian for ASCII alone. NULs
// inside the string are kept and none is added at the end, so a caller that wants a terminator
// passes it, as std::string("a\0bc", 4) does with its inner one.
Bytes Utf16(const std::string& ascii) {
    Bytes bytes;
    for (char c : ascii) bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    return bytes;
}

/// The event of a chunk's only record, its template the body with values.
EvtxEvent Decoded(const Body& body, const std::vector<std::pair<uint8_t, Bytes>>& values,
                  bool& parsed, ReadProblem* why = nullptr) {
    EvtxChunkWriter writer;
    // The body becomes the template's definition, written in place in the record, and the values
    // follow it, so a substitution's number is an index into values.
    writer.AddRecord(1, 0, [&](EvtxBinaryXmlWriter& xml) {
        xml.FragmentHeader();
        xml.InlineTemplate(body);
        xml.Values(values);
    });
    const Bytes chunk = writer.Finish();
    // The record's size is its second 32-bit field. The two low bytes are enough, since a record
    // lies within a chunk of 65536 bytes.
    const std::size_t size = chunk[kEvtxChunkHeaderSize + 4] | chunk[kEvtxChunkHeaderSize + 5] << 8;
    EvtxBinaryXml xml(chunk);
    EvtxEvent event;
    ReadProblem problem;
    // The range holds the record's binary XML alone: it begins after the record's header and stops
    // before the trailer that closes it. A wider end would hand the trailer's bytes to the parser
    // as tokens.
    parsed = xml.Decode(kEvtxChunkHeaderSize + kEvtxRecordHeaderSize,
                        kEvtxChunkHeaderSize + size - kEvtxRecordTrailerSize, event, problem);
    if (why != nullptr) *why = problem;
    return event;
}

/// <Event><EventData>...</EventData></Event> around inner.
Body InEventData(const Body& inner) {
    // inner is captured by copy, because the returned body runs later, inside Decoded, when the
    // lambda passed in may be gone. The two End calls close EventData first, then Event.
    return [inner](EvtxBinaryXmlWriter& t) {
        t.Open("Event");
        t.CloseStart();
        t.Open("EventData");
        t.CloseStart();
        inner(t);
        t.End();
        t.End();
    };
}

// Writes a Data element without a Name whose whole content is the value at that index. The type
// declared is 0x01, the one the plain text values of these tests carry, and optional decides
// whether a null value removes the element.
void Data(EvtxBinaryXmlWriter& t, uint16_t value, bool optional = false) {
    t.Open("Data");
    t.CloseStart();
    t.Substitution(value, 0x01, optional);
    t.End();
}

TEST(EvtxBinaryXml, ReadsTheEventDataAsItsRenderingShowsIt) {
    bool parsed = false;
    // A string array repeats its element; an optional value left empty drops its element.
    EvtxEvent event = Decoded(InEventData([](EvtxBinaryXmlWriter& t) {
                                  t.Open("Data");
                                  t.CloseStart();
                                  // The array's seven units split at the NULs into "a", "" and
                                  // "b&c". The last NUL ends "b&c" and starts no fourth string.
                                  t.Substitution(0, 0x81);
                                  t.End();
                                  // Value 1 has type 0x00, so this element goes and "last" becomes
                                  // the fourth text rather than the fifth.
                                  Data(t, 1, true);
                                  Data(t, 2);
                                  // The content of Binary is kept in event.binary as raw bytes and
                                  // adds nothing to event.values.
                                  t.Open("Binary");
                                  t.CloseStart();
                                  t.Substitution(3, 0x0E);
                                  t.End();
                              }),
                              {{0x81, Utf16(std::string("a\0\0b&c\0", 7))},
                               {0x00, {}},
                               {0x01, Utf16("last")},
                               {0x0E, {0x01, 0x02}}},
                              parsed);
    EXPECT_TRUE(parsed);
    std::vector<std::string> texts;
    for (const auto& v : event.values) texts.push_back(v.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b&c", "last"}));
    EXPECT_EQ(event.binary, (Bytes{0x01, 0x02}));
    // No Data element here has a Name, yet this key finds the third text. Places are counted after
    // the array has been spread out: "b&c" is at index 2 although it comes from value 0.
    ASSERT_NE(FindEventValue(event, {"param3", 2}), nullptr);
    EXPECT_EQ(*FindEventValue(event, {"param3", 2}), "b&c");

    // Text written in the template, with references to characters and entities.
    event = Decoded(InEventData([](EvtxBinaryXmlWriter& t) {
                        // The true goes with the attribute that follows. The elements opened
                        // without it in these tests have none.
                        t.Open("Data", true);
                        t.Attribute("Name");
                        t.Text("UserSid");
                        t.CloseStart();
                        t.Text("S-1-5");
                        // A character reference is its token and then a 16-bit code, here 45, the
                        // hyphen. The text before it, the character and the text after it must
                        // join into one value: "S-1-5", "-" and "18".
                        t.Byte(0x08);  // &#45;
                        t.Le('-', 2);
                        t.Text("18");
                        t.End();
                    }),
                    {}, parsed);
    EXPECT_TRUE(parsed);
    ASSERT_NE(FindEventValue(event, event_codes::kLogonUserSid), nullptr);
    EXPECT_EQ(*FindEventValue(event, event_codes::kLogonUserSid), "S-1-5-18");
}

// Builds a fragment with no template, in a buffer of its own counted from offset 0, to serve as
// the bytes of a value of type 0x21. The end token closes it, so that it is complete by itself.
Bytes PlainFragment(const Body& body) {
    Bytes bytes;
    EvtxBinaryXmlWriter xml(bytes, 0);
    xml.FragmentHeader();
    body(xml);
    xml.EndOfFragment();
    return bytes;
}

TEST(EvtxBinaryXml, ReadsTheEdgesOfTheEventDataAsItsRenderingShowsThem) {
    // Every case must parse. They differ in which Data elements remain, in which order, and in
    // whether a binary was found.
    const struct {
        const char* what;
        Body body;
        std::vector<std::pair<uint8_t, Bytes>> values;
        std::vector<std::string> texts;  ///< of the Data elements, in order
        std::optional<Bytes> binary;
    } cases[] = {
        {"a string array without a NUL at its end keeps its last string",
         InEventData([](EvtxBinaryXmlWriter& t) {
             t.Open("Data");
             t.CloseStart();
             // The four units are a, NUL, b, c. The end of the value has to close "bc", since no
             // NUL does.
             t.Substitution(0, 0x81);
             t.End();
         }),
         {{0x81, Utf16(std::string("a\0bc", 4))}},
         {"a", "bc"},
         std::nullopt},
        {"an optional value of no bytes keeps its place, empty",
         InEventData([](EvtxBinaryXmlWriter& t) {
             // What counts is the type, not the length: this value has no bytes but is of type
             // 0x01, so its element stays with an empty text. The next case has the same body with
             // type 0x00 and loses the element.
             Data(t, 0, true);
             Data(t, 1);
         }),
         {{0x01, {}}, {0x01, Utf16("x")}},
         {"", "x"},
         std::nullopt},
        {"an optional null value leaves its element out",
         InEventData([](EvtxBinaryXmlWriter& t) {
             Data(t, 0, true);
             Data(t, 1);
         }),
         {{0x00, {}}, {0x01, Utf16("x")}},
         {"x"},
         std::nullopt},
        {"a second Binary leaves the first as it is",
         InEventData([](EvtxBinaryXmlWriter& t) {
             // Both elements are well formed, and the 0x03 of the second is neither appended to
             // the first nor put in its place.
             for (uint16_t value : {0, 1}) {
                 t.Open("Binary");
                 t.CloseStart();
                 t.Substitution(value, 0x0E);
                 t.End();
             }
         }),
         {{0x0E, {0x01, 0x02}}, {0x0E, {0x03}}},
         {},
         Bytes{0x01, 0x02}},
        {"binary XML inside a Data element is no text of it",
         InEventData([](EvtxBinaryXmlWriter& t) {
             t.Open("Data");
             t.CloseStart();
             // The fragment holds the text "zz", which must not leak into the element's text. The
             // element still counts, empty, so "x" stays in second place.
             t.Substitution(0, 0x21);
             t.End();
             Data(t, 1);
         }),
         {{0x21, PlainFragment([](EvtxBinaryXmlWriter& f) { f.Text("zz"); })}, {0x01, Utf16("x")}},
         {"", "x"},
         std::nullopt},
        {"entity references, each its character",
         InEventData([](EvtxBinaryXmlWriter& t) {
             t.Open("Data");
             t.CloseStart();
             // The five entities XML predefines, written one after the other in a single element,
             // so their characters must also join in order into one text.
             for (const char* entity : {"lt", "gt", "amp", "quot", "apos"}) {
                 t.EntityReference(entity);
             }
             t.End();
         }),
         {},
         {"<>&\"'"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool parsed = false;
        ReadProblem problem;
        const EvtxEvent event = Decoded(c.body, c.values, parsed, &problem);
        EXPECT_TRUE(parsed) << ProblemText(problem, ProblemLanguage::English);
        std::vector<std::string> texts;
        for (const auto& v : event.values) texts.push_back(v.text);
        EXPECT_EQ(texts, c.texts);
        // The comparison is between optionals, so a case without a Binary element also fails if an
        // empty binary is set.
        EXPECT_EQ(event.binary, c.binary);
    }
}

TEST(EvtxBinaryXml, RefusesWhatDoesNotParseWithWhatAndWhere) {
    // Each case breaks one rule and names the code for it. The bodies write raw tokens with Byte
    // and Le where the writer's own calls would produce a well-formed element or text.
    const struct {
        const char* what;
        Body body;
        std::vector<std::pair<uint8_t, Bytes>> values;
        ProblemCode code;
    } cases[] = {
        {"a substitution past the values",
         InEventData([](EvtxBinaryXmlWriter& t) { Data(t, 3); }),
         {{0x01, Utf16("x")}},
         ProblemCode::EvtxSubstitutionPastValues},
        {"a substitution right after the last value",
         InEventData([](EvtxBinaryXmlWriter& t) { Data(t, 1); }),
         {{0x01, Utf16("x")}},
         ProblemCode::EvtxSubstitutionPastValues},
        {"a text whose bytes, not its units, pass the template",
         [](EvtxBinaryXmlWriter& t) {
             t.Byte(0x05);
             t.Byte(0x01);
             // The length counts UTF-16 units, so 20 of them need 40 bytes, and 20 are written. A
             // check that took the count for bytes would find room enough and let this pass.
             t.Le(20, 2);
             for (int i = 0; i < 20; ++i) t.Byte('a');
         },
         {},
         ProblemCode::EvtxTextPastItsEnd},
        {"an element's name in place running past its template",
         [](EvtxBinaryXmlWriter& t) {
             t.Byte(0x01);
             t.Le(0xFFFF, 2);
             t.Le(0, 4);
             // The name's offset points just past this 4-byte field, which places the name in the
             // template itself and not elsewhere in the chunk.
             t.Le(t.Here() + 4, 4);
             t.Le(0, 4);    // the next name
             t.Le(0, 2);    // its hash
             // 200 units would take 400 bytes, and a single unit follows.
             t.Le(200, 2);  // units, of which the template holds a few
             t.Le('E', 2);
         },
         {},
         ProblemCode::EvtxElementNameOutside},
        {"an element closed that is not open",
         [](EvtxBinaryXmlWriter& t) { t.End(); },
         {},
         ProblemCode::EvtxClosesUnopened},
        {"an unknown token",
         [](EvtxBinaryXmlWriter& t) { t.Byte(0x1F); },
         {},
         ProblemCode::EvtxUnexpectedToken},
        {"an element's name past the chunk",
         [](EvtxBinaryXmlWriter& t) {
             t.Byte(0x01);
             t.Le(0xFFFF, 2);
             t.Le(0, 4);
             // 0xFFFC is four bytes before the end of the 65536-byte chunk. The fields before a
             // name's characters take 4 + 2 + 2 = 8 bytes, so they already run past it.
             t.Le(0xFFFC, 4);
         },
         {},
         ProblemCode::EvtxElementNameOutside},
        {"a text of another value type",
         [](EvtxBinaryXmlWriter& t) {
             t.Byte(0x05);
             // The length after it is 0, so nothing but the type can be at fault.
             t.Byte(0x02);
             t.Le(0, 2);
         },
         {},
         ProblemCode::EvtxTextOfNoString},
        {"a text whose units pass the template",
         [](EvtxBinaryXmlWriter& t) {
             t.Byte(0x05);
             t.Byte(0x01);
             // 0x7FFF units are 65534 bytes, more than is left of a chunk once its header and the
             // record's are passed.
             t.Le(0x7FFF, 2);
         },
         {},
         ProblemCode::EvtxTextPastItsEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of what is expected, so a false can come only from Decode.
        bool parsed = true;
        ReadProblem problem;
        Decoded(c.body, c.values, parsed, &problem);
        EXPECT_FALSE(parsed);
        // The code alone is compared. The problem's numbers are not checked here, and its sentence
        // is printed to help when a case fails.
        EXPECT_EQ(problem.code, c.code) << ProblemText(problem, ProblemLanguage::English);
    }
}

}  // namespace
