/*
 * Turns the System log into a stream of events, one record for each ReadOlder call. Open takes a
 * handle and a buffer the size of a record's fixed part; ReadOlder reads raw bytes into that
 * buffer, checks them and copies what the rules need into the caller's event. A null log_ means
 * that no reading is under way: Stop then has stored the final status and its problems, which
 * later calls repeat. The account lookups use the API alone and need no open log.
 */
#include "history/logs/live/system_log_source.h"

#include <algorithm>
#include <new>
#include <span>
#include <utility>

#include "history/event_codes.h"
#include "history/logs/record/event_record.h"
#include "history/logs/record/sid_text.h"

namespace {

using namespace event_log_codes;

// A sequential read goes on from the handle's own position, so the record offset of 0 passed with
// these flags is not used.
constexpr uint32_t kReadFlags = kSequentialRead | kBackwardsRead;
constexpr uint32_t kFixedPart = static_cast<uint32_t>(kEventRecordFixedSize);
// The name and the domain buffer of the account lookup: MAX_PATH characters and the closing
// zero, room for any account name (at most 256 characters) and any domain name.
constexpr uint32_t kMaxPath = 260;
constexpr uint32_t kAccountBufferSize = kMaxPath + 1;
constexpr uint64_t kProgressEvery = 1024;  // records between two reports of progress

}  // namespace

SystemLogSource::SystemLogSource(EventLogApi& api) : api_(api) {}

SystemLogSource::~SystemLogSource() { Release(); }

bool SystemLogSource::Open() {
    Release();
    problems_.clear();
    log_ = api_.Open("System");
    if (log_ == nullptr) {
        final_ = ReadStatus::Failed;
        problems_ = {{ProblemCode::SystemLogCannotOpen, {api_.LastError()}}};
        return false;
    }
    buffer_.assign(kFixedPart, 0);
    final_ = ReadStatus::End;
    recordsRead_ = 0;
    return true;
}

ReadStatus SystemLogSource::ReadOlder(LogEvent& event) {
    if (log_ == nullptr) {
        // Failed without a problem is the state before the first Open, since a failed Open and
        // every failing Stop record one.
        if (final_ == ReadStatus::Failed && problems_.empty()) {
            problems_ = {{ProblemCode::SystemLogNotOpen}};
        }
        return final_;
    }

    // Each call starts again from the fixed part, even when the buffer is larger: a bigger request
    // could return several records, and only the first is parsed.
    uint32_t asked = kFixedPart;
    uint32_t read = 0, needed = 0;
    while (!api_.Read(log_, kReadFlags, 0, buffer_.data(), asked, read, needed)) {
        const uint32_t code = api_.LastError();
        if (code == kErrorHandleEof) return Stop(ReadStatus::End, {});
        if (code != kErrorInsufficientBuffer) {
            return Stop(ReadStatus::Failed, {{ProblemCode::SystemLogReadFailed, {code}}});
        }
        // Only a strictly larger size makes progress; anything else would ask the same again.
        if (needed <= asked || needed > kMaxReadBytes) {
            return Stop(ReadStatus::Failed,
                        {{ProblemCode::SystemLogBadBufferSize, {needed, asked}}});
        }
        try {
            // For a record of 300 bytes the first read asks for 56, is told 300, and the second
            // fetches it whole. This may also shrink a buffer grown for an earlier record, but
            // never below the fixed part.
            buffer_.resize(needed);
        } catch (const std::bad_alloc&) {
            return Stop(ReadStatus::Failed, {{ProblemCode::SystemLogNoMemory}});
        }
        asked = needed;
    }

    // The record must fit what was read, and what was read the bytes asked for.
    const auto header =
        read <= asked ? ParseEventRecordHeader(std::span(buffer_.data(), read)) : std::nullopt;
    if (!header || header->Length < kFixedPart || header->Length > read) {
        return Stop(ReadStatus::Failed, {{ProblemCode::SystemLogMalformed, {read}}});
    }
    const std::span<const uint8_t> record(buffer_.data(), header->Length);
    event.Clear();
    event.eventId = header->EventID;
    event.time = header->TimeGenerated;
    event.recordNumber = header->RecordNumber;
    event.provider = RecordSourceName(record).value_or("");
    // The event's code picks the values to fill, so eventId has to be set before this.
    FillEventValues(event, [&](const event_codes::EventValue& value) {
        return RecordInsertionString(record, value.position);
    });
    if (RulesReadBinary(event.Code())) {
        if (const auto data = RecordData(record)) event.binary.emplace(data->begin(), data->end());
    }
    // This comes after the values are filled, because a shutdown record's own account decides
    // whether the lookup is needed.
    if (RulesReadUser(event)) event.user = LookupEventUser(record, api_);
    // The calls do not say how many records are left, so progress is a count only.
    if (++recordsRead_ % kProgressEvery == 0) ReportProgress(recordsRead_, 0);
    return ReadStatus::Record;
}

std::string LookupAccount(std::span<const uint8_t> sid, EventLogApi& api) {
    char name[kAccountBufferSize] = {};
    char domain[kAccountBufferSize] = {};
    uint32_t nameSize = kAccountBufferSize, domainSize = kAccountBufferSize;
    if (!api.LookupAccountOfSid(sid, name, nameSize, domain, domainSize)) return kNoAccountName;
    // Cuts at the first zero, or takes the whole array when there is none.
    return std::string(name, std::find(name, name + sizeof name, '\0'));
}

std::string LookupEventUser(std::span<const uint8_t> record, EventLogApi& api) {
    const auto sid = RecordUserSid(record);
    return sid ? LookupAccount(*sid, api) : kNoAccountName;
}

std::string SystemLogSource::AccountOfSid(std::string_view sid) {
    const auto bytes = SidFromString(sid);
    return bytes ? LookupAccount(*bytes, api_) : kNoAccountName;
}

ReadStatus SystemLogSource::Stop(ReadStatus status, ReadProblems problems) {
    Release();
    final_ = status;
    problems_ = std::move(problems);
    return status;
}

// Swapping with an empty vector gives the memory back, where clear would keep the capacity.
// Nulling the handle lets this run again, as it does in the destructor after Stop.
void SystemLogSource::Release() {
    std::vector<uint8_t>().swap(buffer_);
    if (log_ != nullptr) {
        api_.Close(log_);
        log_ = nullptr;
    }
}
