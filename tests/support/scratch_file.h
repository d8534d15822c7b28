#pragma once

#include <cstdint>
#include <span>
#include <string>

/// A path in the temporary folder, unique to this process and name, removed when this goes.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

/// Writes bytes to path, replacing the file; throws std::runtime_error when it cannot.
void WriteBytes(const std::string& path, std::span<const uint8_t> bytes);
