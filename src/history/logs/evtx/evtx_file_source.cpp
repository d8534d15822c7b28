#include "history/logs/evtx/evtx_file_source.h"

#include <algorithm>
#include <cstring>

#include "history/logs/evtx/evtx_binary_xml.h"
#include "history/logs/evtx/evtx_checksum.h"
#include "history/logs/evtx/evtx_chunk.h"
#include "history/logs/evtx/evtx_layout.h"
#include "history/logs/evtx/evtx_values.h"
#include "history/logs/log_file_stream.h"
#include "history/logs/record/event_record.h"
#include "shared/hex_text.h"
#include "shared/little_endian.h"

using namespace event_codes;

namespace {

constexpr std::size_t kMostFaultsTold = 8;  // faults beyond are only counted

/// True when some event the source keeps has this identifier: only those need their provider.
bool MayMatter(uint16_t code) {
    return std::ranges::any_of(kSessionEvents,
                               [code](const ProviderEvent& event) { return event.code == code; });
}

std::string ChunkName(uint64_t index) {
    return "chunk " + std::to_string(index) + " at offset " +
           Hex(kEvtxFileHeaderBlock + index * kEvtxChunkSize);
}

std::string Records(uint64_t first, uint64_t last) {
    return first == last ? "record " + std::to_string(first)
                         : "records " + std::to_string(first) + " to " + std::to_string(last);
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
    problem_.clear();
    channel_.clear();
    newestWritten_.reset();
    open_ = readAll_ = false;
    kept_.clear();
    next_ = 0;
    last_ = nullptr;
    accounts_.clear();
    faults_.clear();
    unparsed_ = unplaced_ = 0;
    if (ReadProblem opening;
        !stream_.is_open() && !OpenLogFileStream(path_, stream_, size_, opening)) {
        problem_ = ProblemText(opening, ProblemLanguage::English);
        return false;
    }
    header_.assign(kEvtxFileHeaderBlock, 0);
    stream_.clear();
    stream_.seekg(0);
    const auto refuse = [&](const std::string& why) {
        problem_ = "not a readable .evtx log: unable to read file header: " + why;
        stream_.close();
        return false;
    };
    if (size_ < kEvtxFileHeaderBlock) {
        return refuse(std::to_string(size_) + " bytes, less than its " +
                      std::to_string(kEvtxFileHeaderBlock) + "-byte header");
    }
    if (!stream_.read(reinterpret_cast<char*>(header_.data()), kEvtxFileHeaderBlock)) {
        return refuse("the file cannot be read");
    }
    if (!Recognises(header_)) return refuse("no file signature");
    open_ = true;
    return true;
}

ReadStatus EvtxFileSource::ReadOlder(LogRecord& record) {
    last_ = nullptr;
    if (!open_) {
        if (problem_.empty()) problem_ = "the .evtx log is not open";
        return ReadStatus::Failed;
    }
    if (!readAll_) ReadAll();
    if (next_ == kept_.size()) return problem_.empty() ? ReadStatus::End : ReadStatus::Failed;
    last_ = &kept_[next_++];
    record.EventID = last_->code;
    record.TimeGenerated = last_->time;
    record.Provider = last_->event.provider;
    return ReadStatus::Record;
}

void EvtxFileSource::Fault(std::string fault) { faults_.push_back(std::move(fault)); }

void EvtxFileSource::TellLost(std::vector<Lost>& lost, std::optional<uint64_t> before) {
    for (Lost& chunk : lost) {
        std::string what = std::move(chunk.what);
        if (chunk.after && before && *chunk.after + 1 < *before) {
            what += ": " + Records(*chunk.after + 1, *before - 1) + " lost";
        } else if (chunk.after) {
            what += ": the records after " + std::to_string(*chunk.after) + " lost";
        } else if (before && *before > 1) {
            what += ": the records before " + std::to_string(*before) + " lost";
        } else {
            what += ": its records lost";
        }
        Fault(std::move(what));
    }
    lost.clear();
}

void EvtxFileSource::ReadAll() {
    readAll_ = true;
    if (EvtxCrc32(std::span(header_).first(kEvtxFileChecksummed)) !=
        ReadLe32(header_.data() + kEvtxFileChecksumOffset)) {
        Fault("the file header's checksum fails");
    }
    const uint64_t counted = ReadLe16(header_.data() + kEvtxChunkCountOffset);
    const uint64_t whole = (size_ - kEvtxFileHeaderBlock) / kEvtxChunkSize;
    const uint64_t tail = (size_ - kEvtxFileHeaderBlock) % kEvtxChunkSize;

    std::vector<uint8_t> bytes(kEvtxChunkSize);
    const EvtxChunk chunk(bytes);
    std::vector<Kept> shutdowns;
    std::vector<Lost> lost;            // chunks not read since the last sound one
    std::vector<uint64_t> notChunks;   // blocks without a chunk signature since the last chunk
    std::optional<uint64_t> lastRead;  // the last record of the sound chunk before
    std::map<uint64_t, std::pair<uint64_t, uint64_t>> ranges;  // first to last and chunk
    for (uint64_t i = 0; i < whole; ++i) {
        if (!stream_.read(reinterpret_cast<char*>(bytes.data()), kEvtxChunkSize)) {
            Fault(ChunkName(i) + " cannot be read");
            break;
        }
        ReportProgress(i, whole);
        if (Cancelled()) {
            Fault("reading was stopped");
            break;
        }
        if (!chunk.HasSignature()) {
            notChunks.push_back(i);
            continue;
        }
        // Blocks without a signature before a chunk lie among the chunks in use.
        for (uint64_t n : notChunks) lost.push_back({ChunkName(n) + " is not a chunk", lastRead});
        notChunks.clear();
        std::string problem;
        if (!chunk.Check(problem)) {
            lost.push_back({ChunkName(i) + " is damaged: " + problem, lastRead});
            continue;
        }
        if (chunk.IsEmpty()) continue;
        const uint64_t first = chunk.FirstRecordId(), last = chunk.LastRecordId();
        auto after = ranges.upper_bound(last);
        if (after != ranges.begin() && (--after)->second.first >= first) {
            Fault(ChunkName(i) + " repeats " + Records(first, last) + " of chunk " +
                  std::to_string(after->second.second));
            continue;
        }
        ranges[first] = {last, i};
        TellLost(lost, first);
        ReadChunk(i, chunk, shutdowns);
        lastRead = last;
    }
    ReportProgress(whole, whole);
    // Blocks past the last chunk are in use only when the header counts them.
    for (uint64_t n : notChunks) {
        if (n < counted) lost.push_back({ChunkName(n) + " is not a chunk", lastRead});
    }
    TellLost(lost, std::nullopt);
    std::vector<uint8_t> rest(tail);
    const bool tailBlank =
        stream_.read(reinterpret_cast<char*>(rest.data()), static_cast<std::streamsize>(tail)) &&
        std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; });
    if (counted > whole || !tailBlank) {
        std::string fault = "the file is cut short: ";
        fault += counted > whole
                     ? "its header counts " + std::to_string(counted) + " chunks, it holds " +
                           std::to_string(whole) + " whole ones"
                     : "it ends " + std::to_string(tail) + " bytes into " + ChunkName(whole);
        const EvtxChunk cut(rest);
        if (cut.HeaderIsSound() && cut.FirstRecordId() <= cut.LastRecordId()) {
            fault += "; " + Records(cut.FirstRecordId(), cut.LastRecordId()) + " lost with " +
                     ChunkName(whole) + ", cut short";
            if (counted > whole + 1) {
                fault += ", and those of the " + std::to_string(counted - whole - 1) +
                         " chunks the header counts after it";
            }
        } else {
            fault += lastRead ? "; the records after " + std::to_string(*lastRead) + " lost"
                              : "; its records lost";
        }
        Fault(std::move(fault));
    }
    stream_.close();

    const auto newestFirst = [](const Kept& a, const Kept& b) {
        return a.event.recordId > b.event.recordId;
    };
    std::stable_sort(kept_.begin(), kept_.end(), newestFirst);
    std::stable_sort(shutdowns.begin(), shutdowns.end(), newestFirst);
    for (const Kept& shutdown : shutdowns) {
        const std::string* account = FindEventValue(shutdown.event, kShutdownAccount);
        if (account != nullptr && !shutdown.event.userSid.empty()) {
            accounts_[shutdown.event.userSid].push_back(*account);
        }
    }

    if (unparsed_ > 0) {
        Fault(unparsed_ == 1 ? firstUnparsed_
                             : std::to_string(unparsed_) + " records do not parse, the first " +
                                   firstUnparsed_);
    }
    if (unplaced_ > 0) {
        Fault(std::to_string(unplaced_) +
              " records of boots, shutdowns or users were left out: they have no "
              "record number or no time from 1970 to 2106");
    }
    for (std::size_t i = 0; i < faults_.size() && i < kMostFaultsTold; ++i) {
        problem_ += (problem_.empty() ? "" : "; ") + faults_[i];
    }
    if (faults_.size() > kMostFaultsTold) {
        problem_ += "; and " + std::to_string(faults_.size() - kMostFaultsTold) + " faults more";
    }
}

void EvtxFileSource::ReadChunk(uint64_t index, const EvtxChunk& chunk,
                               std::vector<Kept>& shutdowns) {
    EvtxBinaryXml xml(chunk.Bytes());
    const uint64_t first = chunk.FirstRecordId(), last = chunk.LastRecordId();
    uint64_t expected = first;  // the next record the chunk's range holds
    const auto missing = [&](uint64_t before) {
        Fault(Records(expected, before - 1) + " are missing from " + ChunkName(index));
    };
    std::string problem;
    for (std::size_t at = kEvtxChunkHeaderSize; at < chunk.FreeSpace();) {
        EvtxChunk::Record record;
        if (!chunk.RecordAt(at, record, problem)) {
            Fault(ChunkName(index) + ": " + problem +
                  (expected <= last ? "; " + Records(expected, last) + " lost" : ""));
            return;
        }
        at += record.size;
        if (record.id < expected || record.id > last) {
            Fault("record " + std::to_string(record.id) + " lies outside the range of " +
                  ChunkName(index) + ", " + Records(first, last));
            continue;
        }
        if (record.id > expected) missing(record.id);
        expected = record.id + 1;
        if (const int64_t written = EvtxFileTimeSeconds(record.written);
            written >= 0 && written <= UINT32_MAX &&
            (!newestWritten_ || written > *newestWritten_)) {
            newestWritten_ = static_cast<uint32_t>(written);
        }
        EvtxEvent event;
        // Records are read whole until one names the log's channel, else only those wanted.
        if (!xml.Decode(record.offset + kEvtxRecordHeaderSize,
                        record.offset + record.size - kEvtxRecordTrailerSize, event, problem,
                        channel_.empty() ? nullptr : MayMatter)) {
            if (unparsed_++ == 0) {
                firstUnparsed_ =
                    "record " + std::to_string(record.id) + " at offset " +
                    Hex(kEvtxFileHeaderBlock + index * kEvtxChunkSize + record.offset) +
                    " does not parse: " + problem;
            }
            continue;
        }
        if (channel_.empty()) channel_ = event.channel;
        Keep(std::move(event), shutdowns);
    }
    if (expected <= last) missing(last + 1);
}

void EvtxFileSource::Keep(EvtxEvent&& event, std::vector<Kept>& shutdowns) {
    if (!event.eventId) return;
    const auto code = static_cast<uint16_t>(*event.eventId & 0xFFFF);
    if (!IsSessionEvent(event.provider, code)) return;
    Kept kept{code, 0, std::move(event)};
    if (IsEvent(kept.event.provider, code, kUser32Shutdown) && kept.event.recordId) {
        shutdowns.push_back(kept);
    }
    const std::optional<int64_t> time = kept.event.timeCreated;
    if (!kept.event.recordId || !time || *time < 0 || *time > UINT32_MAX) {
        ++unplaced_;
        return;
    }
    kept.time = static_cast<uint32_t>(*time);
    kept_.push_back(std::move(kept));
}

std::string EvtxFileSource::UserOfLastRecord() {
    if (last_ == nullptr || last_->event.userSid.empty()) return kNoAccountName;
    return AccountOfSid(last_->event.userSid);
}

std::optional<std::string> EvtxFileSource::UserSidOfLastRecord() {
    if (last_ == nullptr || last_->event.userSid.empty()) return std::nullopt;
    return last_->event.userSid;
}

std::optional<std::string> EvtxFileSource::ValueOfLastRecord(const EventValue& value) {
    if (last_ == nullptr) return std::nullopt;
    const std::string* text = FindEventValue(last_->event, value);
    if (text == nullptr) return std::nullopt;
    return *text;
}

std::optional<std::vector<uint8_t>> EvtxFileSource::BinaryOfLastRecord() {
    if (last_ == nullptr) return std::nullopt;
    return last_->event.binary;
}

std::span<const std::string> EvtxFileSource::LoggedAccountsOfSid(std::string_view sid) {
    const auto found = accounts_.find(sid);
    if (found == accounts_.end()) return {};
    return found->second;
}

std::optional<uint64_t> EvtxFileSource::LastRecordId() const {
    if (last_ == nullptr) return std::nullopt;
    return last_->event.recordId;
}
