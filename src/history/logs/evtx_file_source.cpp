/*
 * Serves the session events of a .evtx log newest first, from a list read once through libevtx.
 * Open has to succeed before ReadOlder; the first ReadOlder reads the whole file into kept_, and
 * each call then moves last_ on by one entry. The getters for the last record answer from last_,
 * so they have nothing to give before the first record or after the end. Faults met on the way
 * gather in problem_ and do not hold back the events that were read.
 */
#include "history/logs/evtx_file_source.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "history/logs/event_record.h"
#include "history/logs/evtx_damage.h"
#include "history/logs/evtx_layout.h"
#include "history/logs/evtx_library.h"
#include "history/logs/evtx_unsafe_records.h"
#include "history/logs/log_file_stream.h"

using namespace event_codes;

namespace {

constexpr int kProgressEvery = 256;  // records between two reports of progress

/// True when some event the source keeps has this identifier: only those need their provider,
/// which costs libevtx a search of the record's XML tree.
bool MayMatter(uint16_t code) {
    return std::ranges::any_of(kSessionEvents,
                               [code](const ProviderEvent& event) { return event.code == code; });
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
    file_.reset();
    problem_.clear();
    readAll_ = false;
    kept_.clear();
    next_ = 0;
    last_ = nullptr;
    accounts_.clear();
    unreadable_ = unplaced_ = 0;
    // A stream handed to the constructor is used as it is; once a read or a failure has closed it,
    // the next Open opens the path afresh.
    if (!stream_.is_open() && !OpenLogFileStream(path_, stream_, size_, problem_)) return false;
    std::string problem;
    // This check runs before libevtx opens the path, so a file it refuses never gets that far.
    if (!EvtxRecordsAreSafe(stream_, size_, problem)) {
        problem_ = "not read: " + problem;
        stream_.close();
        return false;
    }
    auto file = std::make_unique<evtx_library::File>();
    if (!file->Open(path_, problem)) {
        problem_ = "not a readable .evtx log: " + problem;
        stream_.close();
        return false;
    }
    // Set only after success: file_ being null is how ReadOlder knows that Open failed or was not
    // called. stream_ stays open for ReadAll, which may need it to describe damage.
    file_ = std::move(file);
    return true;
}

ReadStatus EvtxFileSource::ReadOlder(LogRecord& record) {
    last_ = nullptr;
    if (!file_) {
        if (problem_.empty()) problem_ = "the .evtx log is not open";
        return ReadStatus::Failed;
    }
    if (!readAll_) ReadAll();
    // Faults come out only here, after the last kept event: the caller gets the events first, then
    // Failed in place of End.
    if (next_ == kept_.size()) return problem_.empty() ? ReadStatus::End : ReadStatus::Failed;
    // The pointer stays good because kept_ does not change after ReadAll until the next Open,
    // which resets last_ as well.
    last_ = &kept_[next_++];
    record.EventID = last_->code;
    record.TimeGenerated = last_->time;
    record.Provider = last_->provider;
    return ReadStatus::Record;
}

void EvtxFileSource::ReadAll() {
    readAll_ = true;
    const int count = file_->RecordCount();
    std::vector<Kept> shutdowns;
    for (int i = 0; i < count; ++i) {
        ReadRecord(i, shutdowns);
        if ((i + 1) % kProgressEvery == 0) ReportProgress(i + 1, count);
    }
    // Covers the records after the last full step: 600 records report at 256, 512 and 600.
    ReportProgress(count, count);

    const auto newestFirst = [](const Kept& a, const Kept& b) {
        return a.xml.recordId > b.xml.recordId;
    };
    std::stable_sort(kept_.begin(), kept_.end(), newestFirst);
    // Sorted before the accounts are gathered, so that each SID's accounts stand newest first. A
    // name is listed once for each shutdown that gives it.
    std::stable_sort(shutdowns.begin(), shutdowns.end(), newestFirst);
    for (const Kept& shutdown : shutdowns) {
        const std::string* account = FindEventValue(shutdown.xml, kShutdownAccount);
        if (account != nullptr && !shutdown.xml.userSid.empty()) {
            accounts_[shutdown.xml.userSid].push_back(*account);
        }
    }

    std::vector<std::string> faults;
    // DescribeEvtxDamage reads the file again through stream_, so the stream can be closed only
    // after this.
    if (file_->IsCorrupted()) faults.push_back(DescribeEvtxDamage(stream_, size_));
    stream_.close();
    if (unreadable_ > 0) {
        faults.push_back("libevtx could not read " + std::to_string(unreadable_) + " records (" +
                         firstUnreadable_ + ")");
    }
    if (unplaced_ > 0) {
        faults.push_back(std::to_string(unplaced_) +
                         " records of boots, shutdowns or users were left out: they have no "
                         "record number or no time from 1970 to 2106");
    }
    for (const std::string& fault : faults) {
        problem_ += (problem_.empty() ? "" : "; ") + fault;
    }
}

void EvtxFileSource::ReadRecord(int index, std::vector<Kept>& shutdowns) {
    std::string problem;
    std::optional<evtx_library::Record> record = file_->RecordAt(index, problem);
    const auto unreadable = [&](const std::string& why) {
        // Only the first reason is kept as an example; later ones just raise the count.
        if (unreadable_++ == 0) firstUnreadable_ = "record " + std::to_string(index) + ": " + why;
    };
    if (!record) return unreadable(problem);
    const std::optional<uint32_t> identifier = record->EventIdentifier();
    if (!identifier) return;
    // The event code is the low 16 bits of the identifier: 0x80000432 gives 1074.
    const auto code = static_cast<uint16_t>(*identifier & 0xFFFF);
    if (!MayMatter(code)) return;
    std::optional<std::string> provider = record->Provider();
    if (!provider) return;
    // Different providers may use the same code, so a code that may matter still has to be matched
    // together with its provider. The XML is rendered only for events that pass.
    if (!IsSessionEvent(*provider, code)) return;

    const std::optional<std::string> xml = record->Xml();
    if (!xml) return unreadable("libevtx cannot render it");
    Kept kept{std::move(*provider), code, 0, ParseEvtxEventXml(*xml)};
    // Taken before the time is checked: a shutdown with a record number but no usable time still
    // tells which account its SID had, though it is not served as an event. It is copied, as kept
    // is moved from below.
    if (IsEvent(kept.provider, code, kUser32Shutdown) && kept.xml.recordId) {
        shutdowns.push_back(kept);
    }
    const std::optional<int64_t> time = kept.xml.timeCreated;
    // Times are kept in 32 bits, so 0 to UINT32_MAX is the range that fits; anything else is
    // counted and left out rather than cut short.
    if (!kept.xml.recordId || !time || *time < 0 || *time > UINT32_MAX) {
        ++unplaced_;
        return;
    }
    kept.time = static_cast<uint32_t>(*time);
    kept_.push_back(std::move(kept));
}

std::string EvtxFileSource::UserOfLastRecord() {
    if (last_ == nullptr || last_->xml.userSid.empty()) return kNoAccountName;
    return AccountOfSid(last_->xml.userSid);
}

std::optional<std::string> EvtxFileSource::UserSidOfLastRecord() {
    if (last_ == nullptr || last_->xml.userSid.empty()) return std::nullopt;
    return last_->xml.userSid;
}

std::optional<std::string> EvtxFileSource::ValueOfLastRecord(const EventValue& value) {
    if (last_ == nullptr) return std::nullopt;
    const std::string* text = FindEventValue(last_->xml, value);
    if (text == nullptr) return std::nullopt;
    return *text;
}

std::optional<std::vector<uint8_t>> EvtxFileSource::BinaryOfLastRecord() {
    if (last_ == nullptr) return std::nullopt;
    return last_->xml.binary;
}

// Looks into accounts_, which ReadAll fills and Open clears: the answer is empty before the first
// ReadOlder, and a span from it must not be used after another Open.
std::span<const std::string> EvtxFileSource::LoggedAccountsOfSid(std::string_view sid) {
    const auto found = accounts_.find(sid);
    if (found == accounts_.end()) return {};
    return found->second;
}

std::optional<uint64_t> EvtxFileSource::LastRecordId() const {
    if (last_ == nullptr) return std::nullopt;
    return last_->xml.recordId;
}
