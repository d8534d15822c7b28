#include "history/logs/evtx/evtx_newest_computer.h"

#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "history/logs/evtx/evtx_binary_xml.h"
#include "history/logs/evtx/evtx_chunk.h"
#include "history/logs/evtx/evtx_layout.h"

namespace {

/// The first n bytes of the index-th chunk into bytes; false when the file does not give them.
bool ReadChunkBytes(std::istream& file, uint64_t index, std::vector<uint8_t>& bytes,
                    std::size_t n) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(kEvtxFileHeaderBlock + index * kEvtxChunkSize));
    return static_cast<bool>(
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n)));
}

/// The computer of the newest record of a sound chunk that decodes and names one, of the
/// records the whole read takes from it: in its header's range, each numbered above the one
/// before.
std::string NewestComputerOfChunk(const EvtxChunk& chunk) {
    const uint64_t last = chunk.LastRecordId();
    std::vector<EvtxChunk::Record> records;
    std::optional<uint64_t> expected = chunk.FirstRecordId();
    ReadProblem problem;
    for (std::size_t at = kEvtxChunkHeaderSize; at < chunk.FreeSpace();) {
        EvtxChunk::Record record;
        if (!chunk.RecordAt(at, record, problem)) break;
        at += record.size;
        if (!expected || record.id < *expected || record.id > last) continue;
        expected = record.id < last ? std::optional(record.id + 1) : std::nullopt;
        records.push_back(record);
    }
    // Each record decodes alone: a template it uses elsewhere in the chunk is found there.
    EvtxBinaryXml xml(chunk.Bytes());
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        EvtxEvent event;
        if (xml.Decode(record->offset + kEvtxRecordHeaderSize,
                       record->offset + record->size - kEvtxRecordTrailerSize, event, problem) &&
            !event.computer.empty()) {
            return event.computer;
        }
    }
    return {};
}

}  // namespace

std::string EvtxNewestComputer(std::istream& file, uint64_t size) {
    if (size < kEvtxFileHeaderBlock) return {};
    const uint64_t whole = (size - kEvtxFileHeaderBlock) / kEvtxChunkSize;
    std::vector<uint8_t> bytes(kEvtxChunkSize);
    const EvtxChunk chunk(bytes);
    // Whether a chunk passes every check of the whole read, learnt only where it matters.
    std::map<uint64_t, bool> sound;
    const auto isSound = [&](uint64_t index) {
        const auto [known, added] = sound.try_emplace(index, false);
        ReadProblem problem;
        if (added) {
            known->second =
                ReadChunkBytes(file, index, bytes, kEvtxChunkSize) && chunk.Check(problem);
        }
        return known->second;
    };
    // First record to last and chunk, of the chunks whose headers promise records and that
    // repeat no sound chunk before them; no two of them share a record.
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> ranges;
    for (uint64_t i = 0; i < whole; ++i) {
        if (!ReadChunkBytes(file, i, bytes, kEvtxChunkHeaderSize)) break;
        if (!chunk.HeaderIsSound() || chunk.IsEmpty() ||
            chunk.FirstRecordId() > chunk.LastRecordId()) {
            continue;
        }
        const uint64_t first = chunk.FirstRecordId(), last = chunk.LastRecordId();
        for (;;) {
            auto before = ranges.upper_bound(last);
            if (before == ranges.begin() || (--before)->second.first < first) {
                ranges[first] = {last, i};
                break;
            }
            if (isSound(before->second.second)) break;
            ranges.erase(before);
        }
    }
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        ReadProblem problem;
        if (!ReadChunkBytes(file, range->second.second, bytes, kEvtxChunkSize) ||
            !chunk.Check(problem)) {
            continue;
        }
        if (std::string computer = NewestComputerOfChunk(chunk); !computer.empty()) {
            return computer;
        }
    }
    return {};
}
