#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

/// Bytes written once and read back afterwards: in memory up to memoryLimit, beyond it in a
/// temporary file, so that what a report must keep until the end of the log takes the same
/// memory whatever the log's size. A failure of the file throws ReportWriteError.
class SpillBuffer {
  public:
    explicit SpillBuffer(std::size_t memoryLimit);

    void Append(std::string_view bytes);
    uint64_t Size() const { return size_; }
    /// Replaces into with the count bytes at offset; throws std::out_of_range unless they lie
    /// within Size().
    void ReadAt(uint64_t offset, std::size_t count, std::string& into);

  private:
    static constexpr std::size_t kFileBuffer = 256 * 1024;

    void MoveToFile();
    void Seek(uint64_t offset);

    std::size_t memoryLimit_;
    std::string memory_;
    std::unique_ptr<char[]> fileBuffer_;  ///< the file's, so declared before it: closed first
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    uint64_t size_ = 0;
    bool readSinceAppend_ = false;
};
