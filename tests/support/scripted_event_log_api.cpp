#include "support/scripted_event_log_api.h"

#include <algorithm>
#include <cstring>

#include "history/event_record.h"

namespace {

void PutLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> SidBytes(uint8_t authority, const std::vector<uint32_t>& subAuthorities) {
    std::vector<uint8_t> sid = {
        1, static_cast<uint8_t>(subAuthorities.size()), 0, 0, 0, 0, 0, authority};
    for (uint32_t v : subAuthorities) {
        for (int i = 0; i < 4; ++i) sid.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return sid;
}

std::vector<uint8_t> EventRecordBytes(uint32_t eventId, uint32_t timeGenerated,
                                      const std::vector<uint8_t>& sid,
                                      std::optional<uint32_t> sidOffset,
                                      std::optional<uint32_t> sidLength) {
    const std::size_t padded = (sid.size() + 3) / 4 * 4;
    std::vector<uint8_t> r(kEventRecordFixedSize + padded + 4, 0);
    const auto length = static_cast<uint32_t>(r.size());
    PutLe32(r, 0, length);
    PutLe32(r, 4, kEventLogSignature);
    PutLe32(r, 12, timeGenerated);
    PutLe32(r, 16, timeGenerated);
    PutLe32(r, 20, eventId);
    PutLe32(r, 40, sidLength.value_or(static_cast<uint32_t>(sid.size())));
    PutLe32(r, 44, sidOffset.value_or(sid.empty() ? 0 : kEventRecordFixedSize));
    std::copy(sid.begin(), sid.end(), r.begin() + kEventRecordFixedSize);
    PutLe32(r, r.size() - 4, length);
    return r;
}

std::vector<uint8_t> ProviderRecordBytes(uint32_t eventId, uint32_t timeGenerated,
                                         std::string_view sourceName,
                                         const std::vector<std::string>& strings,
                                         const std::vector<uint8_t>& sid) {
    constexpr std::string_view kComputer = "VANTOR-PC";
    std::vector<uint8_t> r(kEventRecordFixedSize, 0);
    const auto append = [&r](std::string_view text) {
        const std::size_t at = r.size();
        r.resize(at + text.size() + 1, 0);  // with its zero
        std::copy(text.begin(), text.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
    };
    const auto pad = [&r] { r.resize((r.size() + 3) / 4 * 4, 0); };
    append(sourceName);
    append(kComputer);
    pad();
    const auto sidOffset = static_cast<uint32_t>(r.size());
    r.insert(r.end(), sid.begin(), sid.end());
    const auto stringOffset = static_cast<uint32_t>(r.size());
    for (const std::string& text : strings) append(text);
    pad();
    r.resize(r.size() + 4, 0);

    const auto length = static_cast<uint32_t>(r.size());
    PutLe32(r, 0, length);
    PutLe32(r, 4, kEventLogSignature);
    PutLe32(r, 12, timeGenerated);
    PutLe32(r, 16, timeGenerated);
    PutLe32(r, 20, eventId);
    r[26] = static_cast<uint8_t>(strings.size());
    r[27] = static_cast<uint8_t>(strings.size() >> 8);
    PutLe32(r, 36, stringOffset);
    PutLe32(r, 40, static_cast<uint32_t>(sid.size()));
    PutLe32(r, 44, sid.empty() ? 0 : sidOffset);
    PutLe32(r, length - 4, length);
    return r;
}

EventLogApi::Handle ScriptedEventLogApi::Open(const char* sourceName) {
    opened.emplace_back(sourceName);
    if (!opens) {
        lastError = openError;
        return nullptr;
    }
    next_ = 0;
    return handle();
}

bool ScriptedEventLogApi::Read(Handle log, uint32_t flags, uint32_t recordOffset, uint8_t* buffer,
                               uint32_t bytesToRead, uint32_t& bytesRead, uint32_t& bytesNeeded) {
    reads.push_back({log, flags, recordOffset, bytesToRead});
    bytesRead = bytesNeeded = 0;
    if (!replies.empty()) {
        const Reply reply = replies.front();
        replies.pop_front();
        const std::size_t n = std::min<std::size_t>(reply.bytes.size(), bytesToRead);
        if (n > 0) std::memcpy(buffer, reply.bytes.data(), n);
        bytesRead = reply.bytesRead;
        bytesNeeded = reply.bytesNeeded;
        lastError = reply.error;
        return reply.ok;
    }
    if (next_ >= records.size()) {
        lastError = endError;
        return false;
    }
    const std::vector<uint8_t>& record = records[next_];
    if (record.size() > bytesToRead) {
        lastError = 122;
        bytesNeeded = static_cast<uint32_t>(record.size());
        return false;
    }
    std::memcpy(buffer, record.data(), record.size());
    bytesRead = static_cast<uint32_t>(record.size());
    ++next_;
    return true;
}

bool ScriptedEventLogApi::LookupAccountOfSid(std::span<const uint8_t> sid, char* name,
                                             uint32_t& nameSize, char* domain,
                                             uint32_t& domainSize) {
    lookups.push_back({{sid.begin(), sid.end()}, nameSize, domainSize});
    const auto found = accounts.find(lookups.back().sid);
    if (found == accounts.end()) {
        lastError = 1332;  // no mapping between account names and security IDs
        return false;
    }
    static constexpr char kDomain[] = "VANTOR-PC";
    // Like Windows: a name or domain that does not fit with its zero fails with the sizes needed.
    if (found->second.size() + 1 > nameSize || sizeof kDomain > domainSize) {
        nameSize = static_cast<uint32_t>(found->second.size() + 1);
        domainSize = sizeof kDomain;
        lastError = 122;
        return false;
    }
    std::memcpy(name, found->second.c_str(), found->second.size() + 1);
    std::memcpy(domain, kDomain, sizeof kDomain);
    nameSize = static_cast<uint32_t>(found->second.size());
    domainSize = sizeof kDomain - 1;
    return true;
}

void ScriptedEventLogApi::Close(Handle log) { closed.push_back(log); }
