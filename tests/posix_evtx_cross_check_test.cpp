// The .evtx reader against libevtx on every real saved log beside the project and on a made-up
// one: record by record, in file order, the values the rules read must agree.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/evtx/evtx_binary_xml.h"
#include "history/logs/evtx/evtx_chunk.h"
#include "history/logs/evtx/evtx_file_source.h"
#include "history/logs/evtx/evtx_layout.h"
#include "support/evtx_event_xml.h"
#include "support/evtx_writer.h"
#include "support/posix_libevtx_reading.h"
#include "support/problem_text_checks.h"
#include "support/scratch_file.h"
#include "support/test_paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::string> RealEvtxLogs() {
    std::vector<std::string> logs;
    const std::string dir = RealLogsDir();
    if (dir.empty()) return logs;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".evtx") logs.push_back(entry.path().string());
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

/// A value's text as it reads from libevtx 20181227's XML: a negative integer as a minus and
/// its low 31 bits, text of white space alone as nothing (the reading of the XML cannot tell it
/// from the indentation).
std::string AsLibevtxGivesIt(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "";
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value >= 0 ||
        value < INT32_MIN) {
        return text;
    }
    return "-" + std::to_string(static_cast<uint32_t>(value) & 0x7FFFFFFF);
}

/// Every record of the file's sound chunks as our reader decodes it, in file order.
std::vector<EvtxEvent> OurReading(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), {});
    std::vector<EvtxEvent> events;
    for (std::size_t at = kEvtxFileHeaderBlock; file.size() - at >= kEvtxChunkSize;
         at += kEvtxChunkSize) {
        const EvtxChunk chunk(std::span<const uint8_t>(file).subspan(at, kEvtxChunkSize));
        ReadProblem problem;
        if (!chunk.HasSignature() || !chunk.Check(problem)) continue;
        EvtxBinaryXml xml(chunk.Bytes());
        EvtxChunk::Record record;
        for (std::size_t r = kEvtxChunkHeaderSize;
             r < chunk.FreeSpace() && chunk.RecordAt(r, record, problem); r += record.size) {
            EvtxEvent& event = events.emplace_back();
            EXPECT_TRUE(xml.Decode(r + kEvtxRecordHeaderSize,
                                   r + record.size - kEvtxRecordTrailerSize, event, problem))
                << ProblemText(problem, ProblemLanguage::English);
        }
    }
    return events;
}

void ExpectSameEvent(const EvtxEvent& our, const EvtxEvent& theirs) {
    EXPECT_EQ(our.recordId, theirs.recordId);
    EXPECT_EQ(our.eventId, theirs.eventId);
    EXPECT_EQ(our.provider, theirs.provider);
    EXPECT_EQ(our.timeCreated, theirs.timeCreated);
    EXPECT_EQ(our.userSid, theirs.userSid);
    EXPECT_EQ(our.binary, theirs.binary);
    ASSERT_EQ(our.values.size(), theirs.values.size());
    for (std::size_t v = 0; v < our.values.size(); ++v) {
        EXPECT_EQ(our.values[v].name, theirs.values[v].name) << v;
        EXPECT_EQ(AsLibevtxGivesIt(our.values[v].text), theirs.values[v].text) << v;
    }
}

TEST(PosixEvtxCrossCheck, EveryRecordReadsAsLibevtxReadsIt) {
    // The real logs, and a made-up one of many chunks with every event the rules count.
    std::vector<std::string> logs = RealEvtxLogs();
    const ScratchFile generated("cross-check.evtx");
    WriteLargeEvtx(generated.path(), 3000, 7);
    logs.push_back(generated.path());
    for (const std::string& path : logs) {
        SCOPED_TRACE(path);
        const std::vector<EvtxEvent> ours = OurReading(path);
        const std::vector<EvtxEvent> theirs = LibevtxReading(path);
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSameEvent(ours[i], theirs[i]);
        }
    }
}

// What the source gives of each record that matters is what libevtx has for that record.
TEST(PosixEvtxCrossCheck, TheRecordsGivenAreLibevtxsRecordsOfTheSameNumber) {
    const std::vector<std::string> logs = RealEvtxLogs();
    if (logs.empty()) GTEST_SKIP() << "no folder of real logs";
    for (const std::string& path : logs) {
        SCOPED_TRACE(path);
        std::map<uint64_t, EvtxEvent> theirs;
        for (EvtxEvent& event : LibevtxReading(path)) {
            if (event.recordId) theirs[*event.recordId] = std::move(event);
        }
        EvtxFileSource source(path);
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        LogEvent record;
        std::size_t given = 0;
        while (source.ReadOlder(record) == ReadStatus::Record) {
            ++given;
            const auto found = theirs.find(record.recordNumber.value_or(0));
            ASSERT_NE(found, theirs.end());
            const EvtxEvent& event = found->second;
            EXPECT_EQ(record.provider, event.provider);
            EXPECT_EQ(record.eventId, event.eventId.value_or(0) & 0xFFFF);
            EXPECT_EQ(record.time, event.timeCreated.value_or(-1));
            EXPECT_EQ(record.userSid, event.userSid);
            // The binary data only of the events whose rules read it.
            EXPECT_EQ(record.binary, RulesReadBinary(record.Code()) ? event.binary : std::nullopt);
            // Each value the rules read of this event, as libevtx has it.
            for (const EventValueField& row : kEventValueFields) {
                if (row.code != record.Code()) continue;
                const std::string* text = FindEventValue(event, row.value);
                EXPECT_EQ(record.values.*row.field,
                          text ? std::optional<std::string>(*text) : std::nullopt)
                    << row.value.name;
            }
        }
        EXPECT_GT(given, 0u);
    }
}

}  // namespace
