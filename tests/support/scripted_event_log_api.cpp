/*
 * Plays the Windows event log from data the test sets, and logs each call for the test to check.
 * Read first uses up the scripted replies, then hands out the records one per call, with next_ as
 * the place that Open rewinds. Failures return false or null and leave their code in lastError.
 */
#include "support/scripted_event_log_api.h"

#include <algorithm>
#include <cstring>

EventLogApi::Handle ScriptedEventLogApi::Open(const char* sourceName) {
    // Logged before the check, so refused opens count too.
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
        // Only what fits is copied, while the sizes reported below come from the script unchanged,
        // so a reply can claim more or less than it delivers.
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
    // Too small a buffer leaves next_ where it is, so a retry with bytesNeeded bytes gets the same
    // record.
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
    // The sizes are logged as the caller passed them, before they are overwritten below.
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
