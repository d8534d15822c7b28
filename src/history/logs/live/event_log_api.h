#pragma once

#include <cstdint>
#include <span>

/// The event-log and account calls the System log is read with, one method per Windows call
/// (the byte-string forms, on the local computer). The real binding exists on Windows only;
/// tests put a scripted log behind it.
class EventLogApi {
  public:
    using Handle = void*;

    virtual ~EventLogApi() = default;

    /// OpenEventLogA on the local computer: a handle to the log named sourceName, or null.
    virtual Handle Open(const char* sourceName) = 0;

    /// ReadEventLogA into buffer, which holds at least bytesToRead bytes. True with the records
    /// read at the start of buffer; false with the reason in LastError() and, for 122, the size
    /// of the next record in bytesNeeded.
    virtual bool Read(Handle log, uint32_t flags, uint32_t recordOffset, uint8_t* buffer,
                      uint32_t bytesToRead, uint32_t& bytesRead, uint32_t& bytesNeeded) = 0;

    /// GetLastError: the code of the call that failed last.
    virtual uint32_t LastError() = 0;

    /// LookupAccountSidA on the local computer. nameSize and domainSize hold the sizes of the
    /// two buffers; true with the zero-terminated account name in name.
    virtual bool LookupAccountOfSid(std::span<const uint8_t> sid, char* name, uint32_t& nameSize,
                                    char* domain, uint32_t& domainSize) = 0;

    /// CloseEventLog.
    virtual void Close(Handle log) = 0;
};

/// ReadEventLogA's flags and error codes the reader relies on.
namespace event_log_codes {
inline constexpr uint32_t kSequentialRead = 0x1;
inline constexpr uint32_t kBackwardsRead = 0x8;
inline constexpr uint32_t kErrorHandleEof = 38;
inline constexpr uint32_t kErrorInsufficientBuffer = 122;
/// The largest buffer ReadEventLogA accepts, and so the largest record it can hand out.
inline constexpr uint32_t kMaxReadBytes = 0x7FFFF;
}  // namespace event_log_codes
