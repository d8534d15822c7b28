#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// The login records of a Linux wtmp file in the x86-64 glibc layout: 384-byte little-endian
/// records, oldest first, read here from the end of the file backwards.
///
/// Boot records (BOOT_TIME) read as event 6005, run-level records of the user "shutdown" as
/// 6006, user logins (USER_PROCESS) as 7035 and logouts (DEAD_PROCESS) as kLoginLogLogout,
/// with their terminal and remote host; every other record is skipped. A trailing partial record
/// (one cut off, or one still being written) is skipped too: all complete records are still read,
/// and at End Problems() tells the skip.
class WtmpSource : public EventSource {
  public:
    static constexpr std::size_t kRecordSize = 384;
    /// How many records one read of the file fetches; the reader holds no more than this. About
    /// 64 KiB, which stays in a core's cache while the kernel copies into it and it is parsed.
    static constexpr std::size_t kChunkRecords = 170;

    explicit WtmpSource(std::string path);

    /// True when the first bytes of a file (head, its first record or less) and its size look
    /// like a wtmp file: at least one whole record, a first record of a known type (1 to 9)
    /// with a non-negative process id, a time after 1970 (unsigned, so past 2038 too) and a device
    /// name that is not empty and free of control characters. A record of zeros, so a file of
    /// zeros, is none.
    static bool Recognises(std::span<const uint8_t> head, uint64_t fileSize);

    /// Opens the file; false when it is missing, unreadable or not a regular file.
    bool Open() override;
    /// The next older boot, shutdown, login or logout record; Failed before Open or after a
    /// read error. Its user is the user name field: its bytes up to the first NUL, 32 at most,
    /// where a name of 32 bytes loses a character cut off at its end (WithoutCutCharacter), "N/A"
    /// when it is empty; its place the terminal and remote host fields, each read as the user is.
    ReadStatus ReadOlder(LogEvent& event) override;
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "wtmp"; }

  private:
    /// Fetches the chunk of whole records that ends at next_; false with problems_ set on a read
    /// error.
    bool FetchChunk();

    std::string path_;
    std::ifstream file_;
    ReadProblems problems_;
    std::vector<uint8_t> chunk_;
    uint64_t chunkStart_ = 0;  ///< file offset of chunk_[0]
    uint64_t next_ = 0;        ///< end offset of the next older record still to read
    uint64_t wholeEnd_ = 0;    ///< end of the last whole record
    uint64_t partialBytes_ = 0;
    bool readable_ = false;  ///< opened and no read error since
};
