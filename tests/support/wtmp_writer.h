#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The ut_type values of utmp(5).
namespace utmp_type {
inline constexpr int16_t kEmpty = 0;
inline constexpr int16_t kRunLevel = 1;
inline constexpr int16_t kBootTime = 2;
inline constexpr int16_t kNewTime = 3;
inline constexpr int16_t kOldTime = 4;
inline constexpr int16_t kInitProcess = 5;
inline constexpr int16_t kLoginProcess = 6;
inline constexpr int16_t kUserProcess = 7;
inline constexpr int16_t kDeadProcess = 8;
inline constexpr int16_t kAccounting = 9;
}  // namespace utmp_type

/// One login record to write. A text longer than its field is refused; one exactly as long
/// fills the field with no closing NUL.
struct WtmpEntry {
    int16_t type = utmp_type::kEmpty;
    uint32_t time = 0;  ///< ut_tv.tv_sec, its 32 bits as stored
    std::string user;   ///< ut_user, 32 bytes at most
    std::string line;   ///< ut_line, 32 bytes at most
    std::string id;     ///< ut_id, 4 bytes at most
    std::string host;   ///< ut_host, 256 bytes at most
    int32_t pid = 0;
};

/// The records the system itself writes: a boot ("reboot" on "~"), a clean shutdown
/// ("shutdown" on "~~"), a run-level change ("runlevel"), a login and the matching logout
/// (DEAD_PROCESS with no user).
WtmpEntry BootEntry(uint32_t time);
WtmpEntry ShutdownEntry(uint32_t time);
WtmpEntry RunLevelEntry(uint32_t time, char level);
WtmpEntry LoginEntry(std::string user, std::string line, uint32_t time);
WtmpEntry LogoutEntry(std::string line, uint32_t time);

/// The 384 bytes of one record in the x86-64 glibc layout, written from utmp(5) on its own so
/// that a slip in the reader's offsets is not mirrored here. Throws std::invalid_argument for a
/// text too long for its field.
std::vector<uint8_t> EncodeWtmpRecord(const WtmpEntry& entry);

/// A whole file, oldest record first, followed by the first partialBytes bytes (under 384) of
/// one more login record to stand for a write cut short.
std::vector<uint8_t> EncodeWtmp(std::span<const WtmpEntry> oldestFirst,
                                std::size_t partialBytes = 0);

/// Writes EncodeWtmp(oldestFirst, partialBytes) to path.
void WriteWtmp(const std::string& path, std::span<const WtmpEntry> oldestFirst,
               std::size_t partialBytes = 0);

/// What WriteLargeWtmp wrote.
struct LargeWtmpCounts {
    std::size_t boots = 0;
    std::size_t shutdowns = 0;
    std::size_t logins = 0;
};

/// Writes exactly recordCount records of a made-up machine's life, the same for the same seed:
/// boots, run-level changes, logins and logouts of a few users on a few terminals, mostly clean
/// shutdowns and now and then a crash with none. Streams to the file, so any size fits.
LargeWtmpCounts WriteLargeWtmp(const std::string& path, std::size_t recordCount, uint32_t seed);
