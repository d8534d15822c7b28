/*
 * Checks how a rendered event's XML text becomes an EvtxEvent: the fields under System, the Data
 * values in document order and the bytes of Binary. Each test passes literal text to
 * ParseEvtxEventXml and inspects the result, using FindEventValue where a rule would look a value
 * up by name or by place. Absent or unusable fields have to stay unset instead of turning into
 * zero. Broken text is no error to the caller: reading ends there and what was gathered before it
 * stays.
 */
#include "support/evtx_event_xml.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A record as libevtx renders it: a Winlogon logon with its two named values.
constexpr std::string_view kLogon =
    R"(<Event xmlns="http://schemas.microsoft.com/win/2004/08/events/event">
  <System>
    <Provider Name="Microsoft-Windows-Winlogon" Guid="{DBE9B383-7CF3-4331-91CC-A3CB16A3B538}"/>
    <EventID>7001</EventID>
    <TimeCreated SystemTime="2021-01-04T10:58:35.892090200Z"/>
    <EventRecordID>46201</EventRecordID>
    <Correlation/>
    <Computer>DESKTOP</Computer>
    <Security UserID="S-1-5-18"/>
  </System>
  <EventData>
    <Data Name="TSId">1</Data>
    <Data Name="UserSid">S-1-5-21-7-1001</Data>
  </EventData>
</Event>
)";

// Midnight is kept apart from the time of day, so the expectation below can spell out hours,
// minutes and seconds as the record shows them.
constexpr int64_t kJan4 = 1609718400;  // 2021-01-04 00:00:00 UTC

TEST(EvtxEventXml, ReadsTheSystemValuesAndTheEventData) {
    const EvtxEvent event = ParseEvtxEventXml(kLogon);
    EXPECT_EQ(event.recordId, 46201u);
    // 10:58:35 adds 39515 seconds to midnight. The fraction .892 is cut off, not rounded up to the
    // next second.
    EXPECT_EQ(event.timeCreated, kJan4 + 10 * 3600 + 58 * 60 + 35);
    EXPECT_EQ(event.userSid, "S-1-5-18");
    ASSERT_EQ(event.values.size(), 2u);
    EXPECT_EQ(event.values[0].name, "TSId");
    EXPECT_EQ(event.values[1].text, "S-1-5-21-7-1001");
    ASSERT_NE(FindEventValue(event, event_codes::kLogonUserSid), nullptr);
    EXPECT_EQ(*FindEventValue(event, event_codes::kLogonUserSid), "S-1-5-21-7-1001");
    // Named values are found by name only, never by place.
    EXPECT_EQ(FindEventValue(event, {"BootType", 0}), nullptr);
}

TEST(EvtxEventXml, TakesValuesByPlaceWhenTheyHaveNoNames) {
    // A classic event (User32 1074 as Windows 7 writes it): values without names, empty ones
    // among them, and escaped text.
    const EvtxEvent event = ParseEvtxEventXml(
        "<Event><System><Security UserID='S-1-5-21-7-1001'/></System><EventData>"
        "<Data>C:\\Windows\\system32\\winlogon.exe</Data><Data>PC</Data><Data/><Data></Data>"
        "<Data>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</Data><Data/>"
        "<Data>PC\\&#x5F20;&#20255;</Data><Binary>0200</Binary></EventData></Event>");
    // Both ways of writing an empty element count as values, since dropping one would shift the
    // places of those behind it. The Binary element is not among the seven.
    ASSERT_EQ(event.values.size(), 7u);
    EXPECT_EQ(event.values[2].text, "");
    EXPECT_EQ(event.values[4].text, "a & b <c> \"d\" 'e'");
    EXPECT_EQ(event.userSid, "S-1-5-21-7-1001");
    ASSERT_NE(FindEventValue(event, event_codes::kShutdownAccount), nullptr);
    // The account is the seventh value, at place 6. One of its characters is written as a
    // hexadecimal reference and the other as a decimal one, and both must come out as UTF-8.
    EXPECT_EQ(*FindEventValue(event, event_codes::kShutdownAccount), "PC\\张伟");
    // Place 7 is one past the last value. The Binary element that follows in the text must not be
    // taken for an eighth.
    EXPECT_EQ(FindEventValue(event, {"param8", 7}), nullptr);
    EXPECT_FALSE(event.recordId.has_value());
    EXPECT_FALSE(event.timeCreated.has_value());
}

TEST(EvtxEventXml, ReadsTheBinaryDataAsBytesWhenItIsWholePairsOfHexDigits) {
    const struct {
        const char* what;
        std::string xml;
        // An empty vector and no value differ: the first means a Binary element without content,
        // the second that there is none or that its text cannot be used.
        std::optional<std::vector<uint8_t>> binary;
    } cases[] = {
        {"a 6008's two SYSTEMTIMEs begin",
         "<Event><EventData><Data>x</Data><Binary>E6070200010a1C00</Binary></EventData></Event>",
         std::vector<uint8_t>{0xE6, 0x07, 0x02, 0x00, 0x01, 0x0A, 0x1C, 0x00}},
        {"empty", "<Event><EventData><Binary></Binary></EventData></Event>",
         std::vector<uint8_t>{}},
        {"none", "<Event><EventData><Data>x</Data></EventData></Event>", std::nullopt},
        {"an odd count of digits", "<Event><EventData><Binary>E60</Binary></EventData></Event>",
         std::nullopt},
        {"no hexadecimal digit", "<Event><EventData><Binary>E6 07</Binary></EventData></Event>",
         std::nullopt},
        {"outside EventData", "<Event><System><Binary>E607</Binary></System></Event>",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing the optionals whole keeps those two apart. It also shows that unusable text
        // gives no bytes at all: "E60" does not yield the 0xE6 of its first pair. The first case
        // mixes upper and lower case digits.
        EXPECT_EQ(ParseEvtxEventXml(c.xml).binary, c.binary);
    }
}

TEST(EvtxEventXml, ReadsOnlyTheFieldsInTheirPlaceAndStaysWithinWhatIsNotWellFormed) {
    // A field counts only at its exact depth below the root Event. 18446744073709551616 is 2 to
    // the power of 64, one more than the type holds, and must give no number instead of wrapping
    // to 0. In 'a>b' the quoted > does not end the tag. Where an attribute is never closed, the
    // record number read before it stays and the Data after it is lost.
    const struct {
        const char* what;
        std::string xml;
        std::optional<uint64_t> recordId;
        std::size_t values;
    } cases[] = {
        {"fields outside System", "<Event><EventRecordID>5</EventRecordID></Event>", {}, 0},
        {"a root that is not Event",
         "<Other><System><EventRecordID>5</EventRecordID></System></Other>",
         {},
         0},
        {"deeper than the fields",
         "<Event><System><X><EventRecordID>5</EventRecordID></X></System>"
         "<EventData><X><Data>1</Data></X></EventData></Event>",
         {},
         0},
        {"a record number that is no number",
         "<Event><System><EventRecordID>5x</EventRecordID></System></Event>",
         {},
         0},
        {"a record number beyond 64 bits",
         "<Event><System><EventRecordID>18446744073709551616</EventRecordID></System></Event>",
         {},
         0},
        {"comments and declarations pass",
         "<?xml version='1.0'?><!-- <Event> --><Event><System><EventRecordID>7</EventRecordID>"
         "</System><EventData><Data Name='a>b'>1</Data></EventData></Event>",
         7, 1},
        {"an attribute that is not closed ends the reading",
         "<Event><System><EventRecordID>7</EventRecordID><Security UserID='S-1/></System>"
         "<EventData><Data>1</Data></EventData></Event>",
         7, 0},
        {"a stray closing tag ends the reading",
         "</Event><Event><System><EventRecordID>7</EventRecordID></System></Event>",
         {},
         0},
        {"an unclosed comment", "<Event><!-- <System>", {}, 0},
        {"nothing", "", {}, 0},
        {"a lone <", "<", {}, 0},
        {"an empty tag", "<><Event/>", {}, 0},
    };
    for (const auto& c : cases) {
        const EvtxEvent event = ParseEvtxEventXml(c.xml);
        EXPECT_EQ(event.recordId, c.recordId) << c.what;
        EXPECT_EQ(event.values.size(), c.values) << c.what;
    }
    // Every cut of a whole record reads without fault and gives no more than the record holds.
    for (std::size_t n = 0; n <= kLogon.size(); ++n) {
        const EvtxEvent event = ParseEvtxEventXml(kLogon.substr(0, n));
        // A cut inside the number, such as after "462", must leave the field unset: a shortened
        // number would look like a valid record of its own.
        if (event.recordId) {
            EXPECT_EQ(*event.recordId, 46201u) << n;
        }
        EXPECT_LE(event.values.size(), 2u) << n;
    }
}

}  // namespace
