#include "history/logs/evt/evt_file_source.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/evt/block_cache.h"
#include "history/logs/evt/file_ring.h"
#include "history/logs/live/event_log_api.h"
#include "history/logs/log_file_stream.h"
#include "shared/little_endian.h"

namespace {

// The SIDs of the accounts of a computer or a domain, which only the log itself can name.
constexpr std::string_view kAccountSidPrefix = "S-1-5-21-";

// The file header (ELF_LOGFILE_HEADER), 32-bit fields: its size at both ends, the signature,
// the format version, where the end-of-file record was last written, and where the buffer
// wraps. Its other fields are not read.
constexpr uint64_t kFileHeaderSize = 0x30;
constexpr std::size_t kHeaderSizeOffset = 0;
constexpr std::size_t kHeaderSignatureOffset = 4;
constexpr std::size_t kMajorVersionOffset = 8;
constexpr std::size_t kMinorVersionOffset = 12;
constexpr std::size_t kEndOffsetOffset = 20;
constexpr std::size_t kMaxSizeOffset = 32;
constexpr std::size_t kEndHeaderSizeOffset = 44;

// The end-of-file record (ELF_EOF_RECORD), 32-bit fields: its size at both ends, four marks,
// where the oldest record begins and the end-of-file record itself, the next record number and
// the oldest record's number.
constexpr uint32_t kEofRecordSize = 0x28;
constexpr std::size_t kEofSizeOffset = 0;
constexpr std::size_t kEofMarksOffset = 4;
constexpr std::size_t kEofBeginRecordOffset = 20;
constexpr std::size_t kEofEndRecordOffset = 24;
constexpr std::size_t kEofNextNumberOffset = 28;
constexpr std::size_t kEofOldestNumberOffset = 32;
constexpr std::size_t kEofSizeEndOffset = 36;
constexpr std::array<uint32_t, 4> kEofMarks = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
constexpr uint64_t kMinRecordSize = kEventRecordFixedSize + 4;  // with the closing length

/// What Open takes from the end-of-file record.
struct EofRecord {
    uint64_t offset = 0;  ///< where it starts: the end of the newest record
    uint32_t oldestOffset = 0;
    uint32_t nextNumber = 0;  ///< the newest record's number plus 1
    uint32_t oldestNumber = 0;
};

enum class Found { Yes, No, ReadError };

/// Whether an end-of-file record starts at at, its own offset and its oldest record's offset
/// agreeing with the ring; ReadError with problem set when the ring cannot be read.
Found EofRecordAt(FileRing& ring, uint64_t at, EofRecord& eof, ReadProblem& problem) {
    if (!ring.Holds(at, kEofRecordSize)) return Found::No;
    std::array<uint8_t, kEofRecordSize> bytes;
    if (!ring.Read(at, bytes, problem)) return Found::ReadError;
    const uint8_t* p = bytes.data();
    bool marked = ReadLe32(p + kEofSizeOffset) == kEofRecordSize &&
                  ReadLe32(p + kEofSizeEndOffset) == kEofRecordSize;
    for (std::size_t i = 0; i < kEofMarks.size(); ++i) {
        marked = marked && ReadLe32(p + kEofMarksOffset + 4 * i) == kEofMarks[i];
    }
    const uint32_t oldestOffset = ReadLe32(p + kEofBeginRecordOffset);
    if (!marked || ReadLe32(p + kEofEndRecordOffset) != at || !ring.Contains(oldestOffset)) {
        return Found::No;
    }
    eof = {at, oldestOffset, ReadLe32(p + kEofNextNumberOffset),
           ReadLe32(p + kEofOldestNumberOffset)};
    return Found::Yes;
}

/// The first end-of-file record at or after from, once round the ring at most. A clean header
/// names its offset; in a header left dirty the offset is stale, but records are only ever
/// written from the end-of-file record onwards, so the live one is the first ahead of it.
/// ReadError with problem set when the ring cannot be read.
Found FindEofRecord(FileRing& ring, uint64_t from, EofRecord& eof, ReadProblem& problem) {
    // Scanned a chunk at a time, 4-byte steps: records keep 4-byte alignment, and so does the
    // end-of-file record. A chunk runs neither across the wrap nor past the end of a file cut
    // short.
    std::array<uint8_t, 16 * 1024> chunk;
    uint64_t at = from;
    for (uint64_t left = ring.Size(); left > 0;) {
        const uint64_t run = std::min(left, ring.End() - at);
        const uint64_t held = at < ring.HeldEnd() ? std::min(run, ring.HeldEnd() - at) : 0;
        for (uint64_t done = 0; done < held;) {
            const auto n = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), held - done));
            if (!ring.Read(at + done, std::span(chunk).first(n), problem)) return Found::ReadError;
            for (std::size_t i = 0; i + 4 <= n; i += 4) {
                if (ReadLe32(chunk.data() + i) != kEofRecordSize) continue;
                if (const Found found = EofRecordAt(ring, at + done + i, eof, problem);
                    found != Found::No) {
                    return found;
                }
            }
            done += n;
        }
        at = ring.Ahead(at, run);
        left -= run;
    }
    return Found::No;
}

}  // namespace

EvtFileSource::EvtFileSource(std::string path) : path_(std::move(path)) {}

EvtFileSource::~EvtFileSource() = default;

bool EvtFileSource::Recognises(std::span<const uint8_t> head) {
    return head.size() >= kHeaderSignatureOffset + 4 &&
           ReadLe32(head.data() + kHeaderSizeOffset) == kFileHeaderSize &&
           ReadLe32(head.data() + kHeaderSignatureOffset) == kEventLogSignature;
}

bool EvtFileSource::Open() {
    ring_.reset();
    problems_.clear();
    accounts_.clear();
    readable_ = false;
    learnedAhead_ = false;

    std::ifstream file;
    uint64_t size = 0;
    ReadProblem problem;
    if (!OpenLogFileStream(path_, file, size, problem)) return Refuse(std::move(problem));
    if (size < kFileHeaderSize) return Refuse({ProblemCode::EvtTooShort, {size}});
    std::array<uint8_t, kFileHeaderSize> header;
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return Refuse({ProblemCode::EvtHeaderUnreadable});
    }
    const uint8_t* h = header.data();
    if (!Recognises(header) || ReadLe32(h + kEndHeaderSizeOffset) != kFileHeaderSize) {
        return Refuse({ProblemCode::EvtNoHeader});
    }
    const uint32_t major = ReadLe32(h + kMajorVersionOffset);
    const uint32_t minor = ReadLe32(h + kMinorVersionOffset);
    if (major != 1 || minor != 1) return Refuse({ProblemCode::EvtVersion, {major, minor}});
    // MaxSize is where the buffer wraps. Bytes past it are no part of the log; a file shorter
    // than it was cut short and lacks the buffer's end: it is read as far as it goes.
    const uint32_t maxSize = ReadLe32(h + kMaxSizeOffset);
    if (maxSize < kFileHeaderSize + kEofRecordSize) {
        return Refuse({ProblemCode::EvtNoRoom, {maxSize}});
    }

    ring_ = std::make_unique<FileRing>(BlockCache(std::move(file), size), kFileHeaderSize, maxSize,
                                       std::min<uint64_t>(size, maxSize));
    const uint32_t endOffset = ReadLe32(h + kEndOffsetOffset);
    const uint64_t from = ring_->Contains(endOffset) ? endOffset - (endOffset - kFileHeaderSize) % 4
                                                     : kFileHeaderSize;
    EofRecord eof;
    switch (FindEofRecord(*ring_, from, eof, problem)) {
        case Found::ReadError:
            return Refuse(std::move(problem));
        case Found::No:
            if (size < maxSize) {
                return Refuse({ProblemCode::EvtNoEndRecordCutShort, {size, maxSize}});
            }
            return Refuse({ProblemCode::EvtNoEndRecord});
        case Found::Yes:
            break;
    }
    next_ = eof.offset;
    liveLeft_ = ring_->Distance(eof.oldestOffset, eof.offset);
    due_ = eof.nextNumber - 1;
    newestNumber_ = due_;
    // Windows writes an empty log with oldest record number 0, which no record has.
    oldestNumber_ = liveLeft_ == 0 && eof.oldestNumber == 0 ? eof.nextNumber : eof.oldestNumber;
    readable_ = true;
    return true;
}

void EvtFileSource::LearnLoggedAccount(const LogEvent& event) {
    // A log names a handful of accounts; a hostile one cannot make the list grow without bound.
    constexpr std::size_t kMaxLoggedSids = 4096;
    const std::optional<std::string>& account = event.values.shutdownAccount;
    if (event.userSid.empty() || !account || WithoutDomain(*account).empty()) return;
    if (accounts_.size() < kMaxLoggedSids && !accounts_.contains(event.userSid)) {
        accounts_[event.userSid].push_back(*account);
    }
}

void EvtFileSource::LearnLoggedAccountsAhead() {
    // Each newer record keeps its own account from the reading proper; the reading ahead
    // adds the accounts of the older 1074s.
    learnedAhead_ = true;
    EvtFileSource ahead(path_);
    if (!ahead.Open()) return;
    ahead.learnedAhead_ = true;  // it learns as it reads
    // Read to its end or its first damage: a damaged record stops the reading proper there too.
    LogEvent event;
    while (!Cancelled() && ahead.ReadOlder(event) == ReadStatus::Record) {
    }
    accounts_.merge(ahead.accounts_);
}

std::span<const std::string> EvtFileSource::LoggedAccountsOfSid(std::string_view sid) {
    // Only an account of a computer or a domain has no name of its own (OfflineAccountName):
    // the log is read ahead for such accounts alone, once, and only when one is asked for.
    if (!learnedAhead_ && readable_ && sid.starts_with(kAccountSidPrefix)) {
        LearnLoggedAccountsAhead();
    }
    const auto found = accounts_.find(sid);
    if (found == accounts_.end()) return {};
    return found->second;
}

ReadStatus EvtFileSource::ReadOlder(LogEvent& event) {
    if (!readable_) {
        if (problems_.empty()) problems_ = {{ProblemCode::NotOpened, {}, {}, path_}};
        return ReadStatus::Failed;
    }
    // The byte count and the record numbers must run out together at the oldest record.
    const bool oldestRead = due_ + 1 == oldestNumber_;
    if (liveLeft_ == 0) {
        if (oldestRead) return ReadStatus::End;
        return Fail({ProblemCode::EvtOldestOffsetEarly, {next_, due_ + 1ull, oldestNumber_}});
    }
    if (oldestRead) {
        return Fail({ProblemCode::EvtOldestNumberEarly, {next_, oldestNumber_, liveLeft_}});
    }

    const uint64_t closingAt = ring_->Back(next_, 4);
    if (!ring_->Holds(closingAt, 4)) return FailCutShort(closingAt);
    ReadProblem problem;
    const auto length = ring_->Le32(closingAt, problem);
    if (!length) return Fail(std::move(problem));
    if (*length < kMinRecordSize) {
        return Fail({ProblemCode::EvtClosingLengthShort, {closingAt, *length}});
    }
    if (*length > liveLeft_) {
        return Fail({ProblemCode::EvtClosingLengthLong, {closingAt, *length, liveLeft_}});
    }
    const uint64_t start = ring_->Back(next_, *length);
    if (!ring_->Holds(start, *length)) return FailCutShort(start);
    std::array<uint8_t, kEventRecordFixedSize> spare;
    const uint8_t* fixed = ring_->View(start, spare, problem);
    if (fixed == nullptr) return Fail(std::move(problem));
    const EventRecordHeader h = *ParseEventRecordHeader({fixed, spare.size()});
    if (h.Reserved != kEventLogSignature) return Fail({ProblemCode::EvtNoRecordSignature, {start}});
    if (h.Length != *length) {
        return Fail({ProblemCode::EvtLengthMismatch, {start, h.Length, *length}});
    }
    if (h.RecordNumber != due_) {
        return Fail({ProblemCode::EvtNumberMismatch, {start, h.RecordNumber, due_}});
    }

    liveLeft_ -= *length;
    next_ = start;
    due_ = h.RecordNumber - 1;
    event.Clear();
    event.eventId = h.EventID;
    event.time = h.TimeGenerated;
    event.recordNumber = h.RecordNumber;
    // The rest of the record is fetched only for the events whose values the rules read.
    bool fetched = false;
    FillEventValues(event, [&](const event_codes::EventValue& value) {
        return RecordWideInsertionString(RecordBytes(start, h.Length, fetched), value.position);
    });
    if (RulesReadBinary(event.Code())) {
        if (const auto data = RecordData(RecordBytes(start, h.Length, fetched))) {
            event.binary.emplace(data->begin(), data->end());
        }
    }
    if (event.Code() == event_codes::kUser32Shutdown.code) {
        SetUser(event, h, start);
        LearnLoggedAccount(event);
    } else if (RulesReadUser(event)) {
        SetUser(event, h, start);
    }
    // The log belongs to the computer its newest record names; the others are named only
    // where their bytes were fetched anyway.
    if (fetched || h.RecordNumber == newestNumber_) {
        if (const auto name = RecordWideComputerName(RecordBytes(start, h.Length, fetched))) {
            event.computer = std::move(*name);
        }
    }
    return ReadStatus::Record;
}

void EvtFileSource::SetUser(LogEvent& event, const EventRecordHeader& header, uint64_t start) {
    event.user = UserName(header, start);
    if (event.user != kNoAccountName) event.userSid = nameSidText_;
}

std::string_view EvtFileSource::UserName(const EventRecordHeader& header, uint64_t start) {
    const auto place = UserSidPlace(header);
    if (!place) return kNoAccountName;
    // Only the SID's bytes are fetched: a record may be far larger than any SID.
    std::array<uint8_t, kMaxSidSize> bytes;
    const auto held = std::span(bytes).first(std::min<std::size_t>(place->length, kMaxSidSize));
    ReadProblem unread;  // a SID that cannot be read names no one; reading goes on
    if (!ring_->Read(ring_->Ahead(start, place->offset), held, unread)) return kNoAccountName;
    const auto sid = ValidSid(held);
    if (!sid) return kNoAccountName;
    // A log names a handful of accounts over and over: the last one's name is kept.
    if (!std::equal(sid->begin(), sid->end(), nameSid_.begin(), nameSid_.end())) {
        nameSid_.assign(sid->begin(), sid->end());
        name_ = OfflineAccountName(*sid);
        nameSidText_ = SidToString(*sid);
    }
    return name_;
}

std::span<const uint8_t> EvtFileSource::RecordBytes(uint64_t start, uint32_t length,
                                                    bool& fetched) {
    if (!fetched) {
        // ReadOlder found the whole record within the live records the file holds; none that
        // Windows writes is larger than what the live log reads at most.
        recordBytes_.resize(length <= event_log_codes::kMaxReadBytes ? length : 0);
        ReadProblem unread;  // a record that cannot be read tells nothing; reading goes on
        if (!recordBytes_.empty() && !ring_->Read(start, recordBytes_, unread)) {
            recordBytes_.clear();
        }
        fetched = true;
    }
    return recordBytes_;
}

bool EvtFileSource::Refuse(ReadProblem problem) {
    problem.file = path_;
    problems_ = {std::move(problem)};
    return false;
}

ReadStatus EvtFileSource::Fail(ReadProblem problem) {
    problem.file = path_;
    problems_ = {std::move(problem)};
    readable_ = false;
    return ReadStatus::Failed;
}

ReadStatus EvtFileSource::FailCutShort(uint64_t offset) {
    return Fail({ProblemCode::EvtRecordCutShort, {offset, ring_->HeldEnd(), ring_->End()}});
}
