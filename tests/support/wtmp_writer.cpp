/*
 * Builds wtmp login records byte by byte for tests and writes them to files. The entry makers fill
 * a WtmpEntry, EncodeWtmpRecord lays it out at fixed offsets, and both EncodeWtmp and LargeWriter
 * append the result through AppendRecord. Small logs are built whole in memory. Large ones pass
 * through LargeWriter, which must be ended with Finish, as that is where a failed write is
 * noticed.
 */
#include "support/wtmp_writer.h"

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

#include "support/le_bytes.h"
#include "support/scratch_file.h"

namespace {

constexpr std::size_t kRecordSize = 384;

// Bytes behind a shorter text keep what out already holds, so out must be zeroed and reach at +
// size. The field name serves only the exception's message.
void PutText(std::vector<uint8_t>& out, std::size_t at, std::size_t size, const std::string& text,
             const char* field) {
    if (text.size() > size) throw std::invalid_argument(std::string(field) + " too long: " + text);
    std::memcpy(out.data() + at, text.data(), text.size());
}

void AppendRecord(std::vector<uint8_t>& out, const WtmpEntry& entry) {
    const auto record = EncodeWtmpRecord(entry);
    out.insert(out.end(), record.begin(), record.end());
}

/// Streams the records of WriteLargeWtmp to a file in blocks, and stops at the count asked for.
class LargeWriter {
  public:
    LargeWriter(const std::string& path, std::size_t recordCount)
        : file_(path, std::ios::binary | std::ios::trunc), left_(recordCount) {
        if (!file_) throw std::runtime_error("cannot write " + path);
    }

    bool Full() const { return left_ == 0; }

    void Add(const WtmpEntry& entry) {
        // Entries past the limit are dropped uncounted, so a caller may finish a sequence of
        // records without asking Full between them.
        if (Full()) return;
        --left_;
        if (entry.type == utmp_type::kBootTime) ++counts_.boots;
        // Run-level changes share this type, so the user text tells a shutdown from them.
        if (entry.type == utmp_type::kRunLevel && entry.user == "shutdown") ++counts_.shutdowns;
        if (entry.type == utmp_type::kUserProcess) ++counts_.logins;
        AppendRecord(block_, entry);
        // Full is asked after the decrement, so the last record writes out a short block at once.
        // Otherwise a block goes out at 4096 x 384 = 1,572,864 bytes.
        if (block_.size() >= kBlockRecords * kRecordSize || Full()) Flush();
    }

    LargeWtmpCounts Finish() {
        Flush();
        file_.close();
        // Stream errors stick, so this one check after the close also covers every earlier block.
        if (!file_) throw std::runtime_error("write failed");
        return counts_;
    }

  private:
    static constexpr std::size_t kBlockRecords = 4096;

    void Flush() {
        file_.write(reinterpret_cast<const char*>(block_.data()),
                    static_cast<std::streamsize>(block_.size()));
        block_.clear();
    }

    std::ofstream file_;
    std::size_t left_;
    std::vector<uint8_t> block_;
    LargeWtmpCounts counts_;
};

}  // namespace

WtmpEntry BootEntry(uint32_t time) {
    return {utmp_type::kBootTime, time, "reboot", "~", "~~", "6.1.0-18-amd64", 0};
}

WtmpEntry ShutdownEntry(uint32_t time) {
    return {utmp_type::kRunLevel, time, "shutdown", "~~", "~~", "6.1.0-18-amd64", 0};
}

// The step through unsigned char keeps a level above 127 from spreading its sign into the upper
// bytes; '5' gives pid 53.
WtmpEntry RunLevelEntry(uint32_t time, char level) {
    // Like init, the pid holds the new level in its low byte.
    return {utmp_type::kRunLevel,
            time,
            "runlevel",
            "~~",
            "~~",
            "6.1.0-18-amd64",
            static_cast<int32_t>(static_cast<unsigned char>(level))};
}

WtmpEntry LoginEntry(std::string user, std::string line, uint32_t time) {
    // Taken before line is moved from below. "pts/3" gives "ts/3", and a line of four characters
    // or fewer is used whole.
    std::string id = line.size() > 4 ? line.substr(line.size() - 4) : line;
    return {utmp_type::kUserProcess,
            time,
            std::move(user),
            std::move(line),
            std::move(id),
            "192.0.2.7",
            4242};
}

WtmpEntry LogoutEntry(std::string line, uint32_t time) {
    // Cut as in LoginEntry, so a login and its logout on one line carry the same id.
    std::string id = line.size() > 4 ? line.substr(line.size() - 4) : line;
    return {utmp_type::kDeadProcess, time, "", std::move(line), std::move(id), "", 4242};
}

std::vector<uint8_t> EncodeWtmpRecord(const WtmpEntry& entry) {
    // struct utmp: ut_type (short, padded to 4), ut_pid, ut_line[32], ut_id[4], ut_user[32],
    // ut_host[256], ut_exit (2 shorts), ut_session, ut_tv (2 x int32), ut_addr_v6[4], unused[20].
    std::vector<uint8_t> out(kRecordSize, 0);
    PutLe16(out, 0, static_cast<uint16_t>(entry.type));
    PutLe32(out, 4, static_cast<uint32_t>(entry.pid));
    PutText(out, 8, 32, entry.line, "ut_line");
    PutText(out, 40, 4, entry.id, "ut_id");
    PutText(out, 44, 32, entry.user, "ut_user");
    PutText(out, 76, 256, entry.host, "ut_host");
    // 340 is 76 + 256 for the host, then 4 for ut_exit and 4 for ut_session; the fields not
    // written here stay zero.
    PutLe32(out, 340, entry.time);
    return out;
}

std::vector<uint8_t> EncodeWtmp(std::span<const WtmpEntry> oldestFirst, std::size_t partialBytes) {
    if (partialBytes >= kRecordSize) throw std::invalid_argument("a partial record is under 384");
    std::vector<uint8_t> out;
    out.reserve(oldestFirst.size() * kRecordSize + partialBytes);
    for (const auto& entry : oldestFirst) AppendRecord(out, entry);
    // Built even for partialBytes 0, when the insert below adds nothing.
    const auto cut = EncodeWtmpRecord(LoginEntry("cut", "pts/9", 0xFFFFFFFFu));
    out.insert(out.end(), cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(partialBytes));
    return out;
}

void WriteWtmp(const std::string& path, std::span<const WtmpEntry> oldestFirst,
               std::size_t partialBytes) {
    WriteBytes(path, EncodeWtmp(oldestFirst, partialBytes));
}

LargeWtmpCounts WriteLargeWtmp(const std::string& path, std::size_t recordCount, uint32_t seed) {
    static const std::array<const char*, 5> kUsers = {"alice", "bob", "carol", "dave",
                                                      "a-rather-long-user-name-of-32-ch"};
    std::mt19937 random(seed);
    // Both bounds can be drawn. All draws share one generator, so adding, dropping or reordering a
    // call changes the records that follow for the same seed.
    auto between = [&random](uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(random);
    };

    LargeWriter out(path, recordCount);
    uint32_t t = 1577836800;  // 2020-01-01 00:00 UTC
    while (!out.Full()) {
        out.Add(BootEntry(t));
        t += between(5, 40);
        out.Add(RunLevelEntry(t, '5'));
        const uint32_t logins = between(0, 6);
        for (uint32_t i = 0; i < logins; ++i) {
            const std::string line = "pts/" + std::to_string(between(0, 9));
            t += between(10, 3600);
            out.Add(LoginEntry(kUsers[between(0, kUsers.size() - 1)], line, t));
            t += between(60, 4 * 3600);
            out.Add(LogoutEntry(line, t));
        }
        t += between(60, 3600);
        // 0 to 84 out of 0 to 99 writes the shutdown, so about 85 boots in 100 end cleanly.
        if (between(0, 99) < 85) out.Add(ShutdownEntry(t));  // otherwise the machine crashed
        t += between(60, 2 * 86400);
    }
    return out.Finish();
}
