#pragma once

#include <istream>
#include <string>

/// A log read from standard input, held in a named temporary file so that every reader opens
/// it as a saved log; the file is removed when the spool goes.
class InputSpool {
  public:
    InputSpool() = default;
    InputSpool(const InputSpool&) = delete;
    InputSpool& operator=(const InputSpool&) = delete;
    ~InputSpool();

    /// Copies in to the end into a new temporary file. False, with problem set to one line, when
    /// none can be made or written, or in fails.
    bool Fill(std::istream& in, std::string& problem);
    /// The file's name, once filled.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
