#include "history/logs/login/wtmp_source.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "history/event_codes.h"
#include "history/logs/log_file_stream.h"
#include "shared/little_endian.h"
#include "shared/text_encoding.h"

namespace {

// Field offsets of glibc's struct utmp on x86-64 (see utmp(5)); only the fields read here.
constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kPidOffset = 4;
constexpr std::size_t kLineOffset = 8;
constexpr std::size_t kLineSize = 32;
constexpr std::size_t kUserOffset = 44;
constexpr std::size_t kUserSize = 32;
constexpr std::size_t kHostOffset = 76;
constexpr std::size_t kHostSize = 256;
constexpr std::size_t kTimeOffset = 340;  // ut_tv.tv_sec, 32 bits even on 64-bit systems

constexpr int16_t kRunLevel = 1;
constexpr int16_t kBootTime = 2;
constexpr int16_t kUserProcess = 7;
constexpr int16_t kDeadProcess = 8;
constexpr int16_t kLastKnownType = 9;  // ACCOUNTING

std::string_view TextField(const uint8_t* record, std::size_t offset, std::size_t size) {
    const std::string_view field(reinterpret_cast<const char*>(record + offset), size);
    const std::size_t end = field.find('\0');
    // A text as long as the field may have lost the end of its last character to the field's size.
    return end == std::string_view::npos ? WithoutCutCharacter(field) : field.substr(0, end);
}

int16_t RecordType(const uint8_t* record) {
    return static_cast<int16_t>(ReadLe16(record + kTypeOffset));
}

/// The event a record stands for, or 0 for one that is skipped.
uint32_t EventOf(const uint8_t* record) {
    switch (RecordType(record)) {
        case kBootTime:
            return kBootEvent;
        case kRunLevel:
            // The user field is "shutdown" when its first nine bytes are that and its end.
            return std::memcmp(record + kUserOffset, "shutdown", 9) == 0 ? kShutdownEvent : 0;
        case kUserProcess:
            return kServiceControlEvent;
        case kDeadProcess:
            return event_codes::kLoginLogLogout.code;
        default:
            return 0;
    }
}

}  // namespace

WtmpSource::WtmpSource(std::string path) : path_(std::move(path)) {}

bool WtmpSource::Recognises(std::span<const uint8_t> head, uint64_t fileSize) {
    if (fileSize < kRecordSize || head.size() < kRecordSize) return false;
    // A record of zeros is none: type 0 (EMPTY) is never written to wtmp.
    const int16_t type = RecordType(head.data());
    if (type < 1 || type > kLastKnownType) return false;
    if (static_cast<int32_t>(ReadLe32(head.data() + kPidOffset)) < 0) return false;
    // Unsigned, as the records are read: a wtmp written after 2038 is one too.
    if (ReadLe32(head.data() + kTimeOffset) == 0) return false;
    const auto line = head.subspan(kLineOffset, kLineSize);
    const auto lineEnd = std::find(line.begin(), line.end(), uint8_t{0});
    return lineEnd != line.begin() &&
           std::all_of(line.begin(), lineEnd, [](uint8_t c) { return c >= 0x20 && c != 0x7f; });
}

bool WtmpSource::Open() {
    file_.close();
    file_.clear();
    problems_.clear();
    chunk_.clear();
    readable_ = false;

    uint64_t size = 0;
    ReadProblem problem;
    if (!OpenLogFileStream(path_, file_, size, problem)) {
        problems_ = {std::move(problem)};
        return false;
    }
    partialBytes_ = size % kRecordSize;
    wholeEnd_ = size - partialBytes_;
    next_ = wholeEnd_;
    chunkStart_ = wholeEnd_;
    readable_ = true;
    return true;
}

ReadStatus WtmpSource::ReadOlder(LogEvent& event) {
    if (!readable_) {
        if (problems_.empty()) problems_ = {{ProblemCode::NotOpened, {}, {}, path_}};
        return ReadStatus::Failed;
    }
    while (next_ > 0) {
        if (next_ == chunkStart_ && !FetchChunk()) return ReadStatus::Failed;
        next_ -= kRecordSize;
        const uint8_t* r = chunk_.data() + (next_ - chunkStart_);
        if (const uint32_t eventId = EventOf(r); eventId != 0) {
            event.Clear();
            event.eventId = eventId;
            if (eventId == event_codes::kLoginLogLogout.code) {
                event.provider = event_codes::kLoginLogLogout.provider;
            }
            event.time = ReadLe32(r + kTimeOffset);
            if (const std::string_view user = TextField(r, kUserOffset, kUserSize); !user.empty()) {
                event.user = user;
            }
            event.place.terminal = TextField(r, kLineOffset, kLineSize);
            event.place.host = TextField(r, kHostOffset, kHostSize);
            return ReadStatus::Record;
        }
    }
    // A record still being written, or one cut off: every whole record was read, which is no
    // damage, and the skip is told.
    if (partialBytes_ != 0) {
        problems_ = {{ProblemCode::WtmpPartialRecord, {partialBytes_, wholeEnd_}, {}, path_}};
    }
    return ReadStatus::End;
}

bool WtmpSource::FetchChunk() {
    constexpr uint64_t kChunkBytes = kChunkRecords * kRecordSize;
    const uint64_t start = next_ > kChunkBytes ? next_ - kChunkBytes : 0;
    const auto size = static_cast<std::size_t>(next_ - start);
    chunk_.resize(size);
    file_.seekg(static_cast<std::streamoff>(start));
    file_.read(reinterpret_cast<char*>(chunk_.data()), static_cast<std::streamsize>(size));
    if (!file_ || static_cast<std::size_t>(file_.gcount()) != size) {
        // The file shrank or the disk failed; what was read before this chunk stands.
        problems_ = {{ProblemCode::WtmpCannotReadBytes, {size, start}, {}, path_}};
        readable_ = false;
        return false;
    }
    chunkStart_ = start;
    return true;
}
