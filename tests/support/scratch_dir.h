#pragma once

#include <filesystem>
#include <string>

#include "support/scratch_file.h"

/// A folder in the temporary folder, unique to this process and name, made now and removed
/// with all it holds when this goes.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name) : scratch_(name), path_(scratch_.path()) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string Path(const std::string& relative) const { return (path_ / relative).string(); }

  private:
    ScratchFile scratch_;
    std::filesystem::path path_;
};
