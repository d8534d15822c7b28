/*
 * Reads a whole .evtx file in one pass and then hands out the events that matter. Open resets the
 * state and leaves the stream just behind the file header; the first ReadOlder runs ReadAll, which
 * checks the chunks in file order and passes the sound ones to ReadChunk. That decodes their
 * records and gives them to Keep, which filters them into kept_ and collects shutdown accounts.
 * Faults gather in faults_ on the way and become problems_ at the end, so damage does not hold
 * back events that could be read.
 */
#include "history/logs/evtx/evtx_file_source.h"

#include <algorithm>
#include <cstring>

#include "history/logs/evtx/byte_cursor.h"
#include "history/logs/evtx/evtx_binary_xml.h"
#include "history/logs/evtx/evtx_checksum.h"
#include "history/logs/evtx/evtx_chunk.h"
#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/evtx/evtx_newest_computer.h"
#include "history/logs/evtx/evtx_values.h"
#include "history/logs/log_file_stream.h"
#include "history/logs/record/event_record.h"

using namespace event_codes;

namespace {

using enum ProblemCode;

/// True when some event the source keeps has this identifier: only those need their provider.
bool MayMatter(uint16_t code) {
    // Compares the code alone, so an event of another provider can pass; Keep tests the provider
    // as well once it is decoded.
    return std::ranges::any_of(kSessionEvents,
                               [code](const ProviderEvent& event) { return event.code == code; });
}

ReadProblem Made(ProblemCode code, std::vector<uint64_t> numbers = {}) {
    return {code, std::move(numbers), {}, {}};
}

// Index 2 lies 131072 bytes behind the file header block, as a chunk is 64 KiB.
uint64_t ChunkOffset(uint64_t index) { return kEvtxFileHeaderBlock + index * kEvtxChunkSize; }

/// The problem of the index-th chunk with more numbers after its own.
ReadProblem ChunkProblem(ProblemCode code, uint64_t index, std::vector<uint64_t> more = {}) {
    std::vector<uint64_t> numbers = {index, ChunkOffset(index)};
    numbers.insert(numbers.end(), more.begin(), more.end());
    return Made(code, std::move(numbers));
}

/// The bytes a decoded event holds, its texts counted whole (short ones lie inside it): what
/// the events that matter hold decoded is bounded for the whole file, however little of them is
/// kept.
uint64_t KeptBytes(const EvtxEvent& event) {
    // The vector is counted by its capacity, as slots it has allocated take up memory even when
    // unfilled.
    uint64_t bytes = sizeof(EvtxEvent) + event.provider.size() + event.channel.size() +
                     event.userSid.size() + event.values.capacity() * sizeof(EvtxEvent::Value);
    for (const EvtxEvent::Value& value : event.values) {
        bytes += value.name.size() + value.text.size();
    }
    return bytes + (event.binary ? event.binary->size() : 0);
}

/// The records first to last lost.
ReadProblem RecordsLost(uint64_t first, uint64_t last) {
    return first == last ? Made(EvtxRecordLost, {first}) : Made(EvtxRecordsLost, {first, last});
}

/// What the file's reading loses with the chunk at a place, or several: the records after the
/// sound chunk before (after) and before the sound chunk after (before), where known.
ReadProblem LostBetween(std::optional<uint64_t> after, std::optional<uint64_t> before) {
    // After 10 and before 15 give 11 to 14. The numbers are unsigned and a wrapped log can put
    // lower ones later in the file, so the order is tested before the subtraction: after 10 and
    // before 3 tell only that records after 10 are lost.
    if (after && before && *before > *after && *before - *after > 1) {
        return RecordsLost(*after + 1, *before - 1);
    }
    if (after) return Made(EvtxRecordsAfterLost, {*after});
    if (before && *before > 1) return Made(EvtxRecordsBeforeLost, {*before});
    return Made(EvtxAllRecordsLost);
}

}  // namespace

EvtxFileSource::EvtxFileSource(std::string path) : path_(std::move(path)) {}

EvtxFileSource::EvtxFileSource(std::string path, std::ifstream opened, uint64_t size)
    : path_(std::move(path)), stream_(std::move(opened)), size_(size) {}

EvtxFileSource::~EvtxFileSource() = default;

bool EvtxFileSource::Recognises(std::span<const uint8_t> head) {
    return head.size() >= sizeof kEvtxFileSignature &&
           std::memcmp(head.data(), kEvtxFileSignature, sizeof kEvtxFileSignature) == 0;
}

bool EvtxFileSource::Open() {
    // Everything gathered by an earlier reading is dropped, so the same source can be opened
    // again.
    problems_.clear();
    channel_.clear();
    newestWritten_.reset();
    open_ = readAll_ = false;
    kept_.Clear();
    next_ = 0;
    accounts_.clear();
    faults_.clear();
    untold_ = 0;
    unparsed_ = unplaced_ = 0;
    fileKept_ = 0;
    leftOut_ = {};
    // A stream that is already open, such as one given to the constructor, is used as it is.
    // ReadAll and Refuse close it, so an Open after them goes back to path_.
    if (ReadProblem opening;
        !stream_.is_open() && !OpenLogFileStream(path_, stream_, size_, opening)) {
        return Refuse(std::move(opening));
    }
    header_.assign(kEvtxFileHeaderBlock, 0);
    // The stream may have been read before, to look at its head or by NewestComputer, so its error
    // state and position are reset.
    stream_.clear();
    stream_.seekg(0);
    if (size_ < kEvtxFileHeaderBlock) {
        return Refuse(Made(EvtxHeaderTooShort, {size_, kEvtxFileHeaderBlock}));
    }
    if (!stream_.read(reinterpret_cast<char*>(header_.data()), kEvtxFileHeaderBlock)) {
        return Refuse(Made(EvtxHeaderUnreadable));
    }
    if (!Recognises(header_)) return Refuse(Made(EvtxNoFileSignature));
    open_ = true;
    return true;
}

// Leaves open_ false, as Open set it, so a later ReadOlder fails with this problem still in place.
bool EvtxFileSource::Refuse(ReadProblem problem) {
    problem.file = path_;
    problems_ = {std::move(problem)};
    stream_.close();
    return false;
}

ReadStatus EvtxFileSource::ReadOlder(LogEvent& event) {
    if (!open_) {
        if (problems_.empty()) problems_ = {ReadProblem{EvtxNotOpen, {}, {}, path_}};
        return ReadStatus::Failed;
    }
    if (!readAll_) ReadAll();
    // next_ stays where it is at the end, so further calls return the same status.
    if (next_ == kept_.Size()) return problems_.empty() ? ReadStatus::End : ReadStatus::Failed;
    kept_.Give(next_++, event);
    return ReadStatus::Record;
}

// Open drops events already gathered, and the search shares stream_. ReadAll reads on from the
// stream's current position, so Open must be called again before ReadOlder.
std::string EvtxFileSource::NewestComputer() {
    return Open() ? EvtxNewestComputer(stream_, size_) : std::string();
}

void EvtxFileSource::Fault(ReadProblems fault) {
    for (ReadProblem& problem : fault) problem.file = path_;
    // Those past the ones told are only counted: a file of damaged records, a fault each, holds
    // no more for it.
    if (faults_.size() == kEvtxMostFaultsTold) {
        ++untold_;
        return;
    }
    faults_.push_back(std::move(fault));
}

// Each lost chunk brings its own lower bound but shares the upper one: two bad chunks between
// records 10 and 20 are both told with 11 to 19. Clearing the list keeps them from being told
// again at the next sound chunk.
void EvtxFileSource::TellLost(std::vector<Lost>& lost, std::optional<uint64_t> before) {
    for (Lost& chunk : lost) {
        chunk.what.push_back(LostBetween(chunk.after, before));
        Fault(std::move(chunk.what));
    }
    lost.clear();
}

void EvtxFileSource::ReadAll() {
    readAll_ = true;
    // A mismatch is told but does not stop the reading, since each chunk is checked for itself.
    if (EvtxCrc32(std::span(header_).first(kEvtxFileChecksummed)) !=
        ByteCursor(header_, kEvtxFileChecksumOffset, kEvtxFileHeaderBlock)
            .Le32(EvtxHeaderFieldCutShort)) {
        Fault({Made(EvtxFileHeaderChecksum)});
    }
    const uint64_t counted = ByteCursor(header_, kEvtxChunkCountOffset, kEvtxFileHeaderBlock)
                                 .Le16(EvtxHeaderFieldCutShort);
    // Open has refused files shorter than the header block, so these subtractions cannot wrap
    // round.
    const uint64_t whole = (size_ - kEvtxFileHeaderBlock) / kEvtxChunkSize;
    const uint64_t tail = (size_ - kEvtxFileHeaderBlock) % kEvtxChunkSize;

    std::vector<uint8_t> bytes(kEvtxChunkSize);
    // A view of bytes, not a copy: each read below refills the buffer under it, so bytes must not
    // be resized while chunk is in use.
    const EvtxChunk chunk(bytes);
    std::vector<ShutdownAccount> shutdowns;
    std::vector<Lost> lost;            // chunks not read since the last sound one
    std::vector<uint64_t> notChunks;   // blocks without a chunk signature since the last chunk
    std::optional<uint64_t> lastRead;  // the last record of the sound chunk before
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> ranges;  // first to last and chunk
    for (uint64_t i = 0; i < whole; ++i) {
        if (!stream_.read(reinterpret_cast<char*>(bytes.data()), kEvtxChunkSize)) {
            Fault({ChunkProblem(EvtxChunkUnreadable, i)});
            break;
        }
        ReportProgress(i, whole);
        // Stopping keeps the events gathered so far; the fault makes ReadOlder end with Failed
        // instead of End.
        if (Cancelled()) {
            Fault({Made(ReadingStopped)});
            break;
        }
        if (!chunk.HasSignature()) {
            // Put aside for now: whether the block is in use shows only from a later chunk with a
            // signature or from the header's count.
            notChunks.push_back(i);
            continue;
        }
        // Blocks without a signature before a chunk lie among the chunks in use.
        for (uint64_t n : notChunks) lost.push_back({{ChunkProblem(EvtxNotAChunk, n)}, lastRead});
        notChunks.clear();
        ReadProblem problem;
        if (!chunk.Check(problem)) {
            lost.push_back({{ChunkProblem(EvtxChunkDamaged, i), std::move(problem)}, lastRead});
            continue;
        }
        if (chunk.IsEmpty()) continue;
        const uint64_t first = chunk.FirstRecordId(), last = chunk.LastRecordId();
        // The ranges stored never overlap, so only the one with the highest start not above last
        // needs testing. With 1 to 100 and 101 to 200 stored, 150 to 250 meets the second, as 200
        // >= 150, and the whole chunk is skipped; 201 to 300 is accepted.
        auto after = ranges.upper_bound(last);
        if (after != ranges.begin() && (--after)->second.first >= first) {
            const uint64_t other = after->second.second;
            Fault({first == last ? ChunkProblem(EvtxChunkRepeatsOne, i, {first, other})
                                 : ChunkProblem(EvtxChunkRepeats, i, {first, last, other})});
            continue;
        }
        ranges[first] = {last, i};
        // The chunks lost before this one are told before its own faults, which keeps faults in
        // file order and decides which of them fall within the limit.
        TellLost(lost, first);
        ReadChunk(i, chunk, shutdowns);
        lastRead = last;
    }
    ReportProgress(whole, whole);
    // Blocks past the last chunk are in use only when the header counts them.
    for (uint64_t n : notChunks) {
        if (n < counted) lost.push_back({{ChunkProblem(EvtxNotAChunk, n)}, lastRead});
    }
    // No sound chunk follows these, so their loss has no upper bound.
    TellLost(lost, std::nullopt);
    std::vector<uint8_t> rest(tail);
    // Without a tail this reads zero bytes, and all_of over nothing is true, so a file that ends
    // on a chunk boundary counts as blank here.
    const bool tailBlank =
        stream_.read(reinterpret_cast<char*>(rest.data()), static_cast<std::streamsize>(tail)) &&
        std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; });
    if (counted > whole || !tailBlank) {
        ReadProblems fault = {counted > whole
                                  ? Made(EvtxCutShortCounted, {counted, whole})
                                  : Made(EvtxCutShortInside, {tail, whole, ChunkOffset(whole)})};
        const EvtxChunk cut(rest);
        // The cut chunk's header can still name the records lost. HeaderIsSound is false when the
        // tail is shorter than a chunk header, and the general wording is then used.
        if (cut.HeaderIsSound() && cut.FirstRecordId() <= cut.LastRecordId()) {
            const uint64_t first = cut.FirstRecordId(), last = cut.LastRecordId();
            const bool one = first == last;
            std::vector<uint64_t> numbers = {first};
            if (!one) numbers.push_back(last);
            numbers.insert(numbers.end(), {whole, ChunkOffset(whole)});
            // One of the chunks counted is the cut one itself: with 5 counted and 3 whole, 5 - 3 -
            // 1 = 1 more is gone.
            if (counted > whole + 1) {
                numbers.push_back(counted - whole - 1);
                fault.push_back(
                    Made(one ? EvtxCutChunkRecordLostAndMore : EvtxCutChunkRecordsLostAndMore,
                         std::move(numbers)));
            } else {
                fault.push_back(Made(one ? EvtxCutChunkRecordLost : EvtxCutChunkRecordsLost,
                                     std::move(numbers)));
            }
        } else {
            fault.push_back(LostBetween(lastRead, std::nullopt));
        }
        Fault(std::move(fault));
    }
    stream_.close();

    kept_.OrderNewestFirst();
    // Sorting before the grouping makes the account list of each SID newest first.
    std::stable_sort(
        shutdowns.begin(), shutdowns.end(),
        [](const ShutdownAccount& a, const ShutdownAccount& b) { return a.recordId > b.recordId; });
    for (ShutdownAccount& shutdown : shutdowns) {
        accounts_[shutdown.sid].push_back(std::move(shutdown.account));
    }

    // Records that do not parse share one fault, with the cause of the first. It goes through
    // Fault like the others, so after eight earlier faults it is merely counted.
    if (unparsed_ > 0) {
        Fault(
            {unparsed_ == 1
                 ? Made(EvtxRecordDoesNotParse, {firstUnparsedId_, firstUnparsedOffset_})
                 : Made(EvtxRecordsDoNotParse, {unparsed_, firstUnparsedId_, firstUnparsedOffset_}),
             firstUnparsed_});
    }
    if (unplaced_ > 0) Fault({Made(EvtxRecordsLeftOut, {unplaced_})});
    if (leftOut_.count > 0) {
        Fault({Made(EvtxFileKeepsTooMuch, {kEvtxFileKeptBytes, leftOut_.count, leftOut_.first})});
    }
    for (const ReadProblems& fault : faults_) {
        problems_.insert(problems_.end(), fault.begin(), fault.end());
    }
    // Added directly and not through Fault, which would only count it; hence the path is given
    // here.
    if (untold_ > 0) {
        problems_.push_back({EvtxMoreFaults, {untold_}, {}, path_});
    }
}

void EvtxFileSource::ReadChunk(uint64_t index, const EvtxChunk& chunk,
                               std::vector<ShutdownAccount>& shutdowns) {
    // The decoder gets the whole chunk because the bounds passed to Decode are offsets from the
    // chunk's start.
    EvtxBinaryXml xml(chunk.Bytes());
    const uint64_t first = chunk.FirstRecordId(), last = chunk.LastRecordId();
    // The next record the chunk's range holds; none once its last, which may be the last
    // number there is, was read.
    std::optional<uint64_t> expected = first;
    // Reads expected without a test, so it may be called only while expected holds a number.
    const auto missing = [&](uint64_t upTo) {
        Fault({*expected == upTo
                   ? Made(EvtxRecordMissing, {upTo, index, ChunkOffset(index)})
                   : Made(EvtxRecordsMissing, {*expected, upTo, index, ChunkOffset(index)})});
    };
    ReadProblem problem;
    for (std::size_t at = kEvtxChunkHeaderSize; at < chunk.FreeSpace();) {
        EvtxChunk::Record record;
        // The next record's start is known only from this one's size, so the rest of the chunk is
        // given up and the records from expected to last are told as lost.
        if (!chunk.RecordAt(at, record, problem)) {
            ReadProblems fault = {ChunkProblem(EvtxChunkRecordFault, index), std::move(problem)};
            if (expected) fault.push_back(RecordsLost(*expected, last));
            Fault(std::move(fault));
            return;
        }
        // Moves on before the checks below, so that their continue reaches the next record.
        at += record.size;
        // A repeated identifier is caught here too, as expected is already one past it.
        if (!expected || record.id < *expected || record.id > last) {
            Fault({first == last ? Made(EvtxRecordOutsideRangeOfOne,
                                        {record.id, index, ChunkOffset(index), first})
                                 : Made(EvtxRecordOutsideRange,
                                        {record.id, index, ChunkOffset(index), first, last})});
            continue;
        }
        // With 5 expected and 8 found, 5 to 7 are told as missing and 9 is expected next.
        if (record.id > *expected) missing(record.id - 1);
        expected = record.id < last ? std::optional(record.id + 1) : std::nullopt;
        // Uses the time in the record's header, before decoding, so records that do not parse
        // count as well. The range test keeps the cast to 32 bits from changing the value.
        if (const int64_t written = EvtxFileTimeSeconds(record.written);
            written >= 0 && written <= UINT32_MAX &&
            (!newestWritten_ || written > *newestWritten_)) {
            newestWritten_ = static_cast<uint32_t>(written);
        }
        EvtxEvent event;
        // Of a record whose code does not matter, only its channel is read, while none is known.
        if (!xml.Decode(record.offset + kEvtxRecordHeaderSize,
                        record.offset + record.size - kEvtxRecordTrailerSize, event, problem,
                        MayMatter, channel_.empty())) {
            if (unparsed_++ == 0) {
                firstUnparsedId_ = record.id;
                firstUnparsedOffset_ = ChunkOffset(index) + record.offset;
                firstUnparsed_ = std::move(problem);
            }
            continue;
        }
        // An event without a channel leaves channel_ empty, and the next record is asked again.
        if (channel_.empty()) channel_ = event.channel;
        Keep(event, record.id, shutdowns);
    }
    // The records ended before the range did: in a range of 1 to 10 that stops after 7, 8 to 10
    // are missing.
    if (expected) missing(last);
}

void EvtxFileSource::Keep(const EvtxEvent& event, uint64_t id,
                          std::vector<ShutdownAccount>& shutdowns) {
    if (!event.eventId) return;
    // Only the low 16 bits are the code: 0x80000432 gives 0x0432, which is 1074.
    const auto code = static_cast<uint16_t>(*event.eventId & 0xFFFF);
    if (!IsSessionEvent(event.provider, code)) return;
    const uint64_t bytes = KeptBytes(event);
    // An event left out does not raise fileKept_, so a smaller one after it may still fit.
    if (fileKept_ + bytes > kEvtxFileKeptBytes) {
        if (leftOut_.count++ == 0) leftOut_.first = id;
        return;
    }
    fileKept_ += bytes;
    // Comes before the time is checked, so a shutdown record that cannot be placed in time still
    // gives its account. The record number is required because the accounts are sorted by it.
    if (IsEvent(event.provider, code, kUser32Shutdown) && event.recordId &&
        !event.userSid.empty()) {
        if (const std::string* account = FindEventValue(event, kShutdownAccount)) {
            shutdowns.push_back({*event.recordId, event.userSid, *account});
            fileKept_ += sizeof(ShutdownAccount) + event.userSid.size() + account->size();
        }
    }
    const std::optional<int64_t> time = event.timeCreated;
    // Outside 0 to UINT32_MAX the cast below would give a different time, so such a record is
    // counted and not kept.
    if (!event.recordId || !time || *time < 0 || *time > UINT32_MAX) {
        ++unplaced_;
        return;
    }
    kept_.Add(event, code, static_cast<uint32_t>(*time));
}

// Empty until the first ReadOlder has read the file. The span points into accounts_, so it must
// not be used after another Open, which clears the map.
std::span<const std::string> EvtxFileSource::LoggedAccountsOfSid(std::string_view sid) {
    const auto found = accounts_.find(sid);
    if (found == accounts_.end()) return {};
    return found->second;
}
