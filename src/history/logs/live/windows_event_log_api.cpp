// The event-log and account calls of advapi32.
#include "history/logs/live/windows_event_log_api.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

class Advapi32EventLog final : public EventLogApi {
  public:
    Handle Open(const char* sourceName) override { return OpenEventLogA(nullptr, sourceName); }

    bool Read(Handle log, uint32_t flags, uint32_t recordOffset, uint8_t* buffer,
              uint32_t bytesToRead, uint32_t& bytesRead, uint32_t& bytesNeeded) override {
        DWORD read = 0, needed = 0;
        const BOOL ok =
            ReadEventLogA(log, flags, recordOffset, buffer, bytesToRead, &read, &needed);
        bytesRead = read;
        bytesNeeded = needed;
        return ok != FALSE;
    }

    uint32_t LastError() override { return GetLastError(); }

    bool LookupAccountOfSid(std::span<const uint8_t> sid, char* name, uint32_t& nameSize,
                            char* domain, uint32_t& domainSize) override {
        // A SID inside a record may sit at any offset: work on an aligned, zero-padded copy,
        // so that nothing past the given bytes is ever read.
        alignas(SID) BYTE copy[SECURITY_MAX_SID_SIZE] = {};
        if (sid.empty() || sid.size() > sizeof copy) return false;
        std::memcpy(copy, sid.data(), sid.size());
        if (!IsValidSid(copy) || GetLengthSid(copy) > sid.size()) return false;

        DWORD nameChars = nameSize, domainChars = domainSize;
        SID_NAME_USE use;
        const BOOL ok =
            LookupAccountSidA(nullptr, copy, name, &nameChars, domain, &domainChars, &use);
        nameSize = nameChars;
        domainSize = domainChars;
        return ok != FALSE;
    }

    void Close(Handle log) override { CloseEventLog(log); }
};

}  // namespace

EventLogApi& WindowsEventLogApi() {
    static Advapi32EventLog api;
    return api;
}
