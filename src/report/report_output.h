#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>

/// A report that could not be written: standard output (or the temporary file that holds what
/// must wait for the end of the log) refused a write. what() is one line saying which and why.
class ReportWriteError : public std::runtime_error {
  public:
    ReportWriteError(const std::string& what, bool brokenPipe)
        : std::runtime_error(what), brokenPipe_(brokenPipe) {}
    /// True when the reader of a pipe went away (`| head`): the report ends without a word.
    bool brokenPipe() const { return brokenPipe_; }

  private:
    bool brokenPipe_;
};

/// What a report writes, gathered and passed on in large pieces (one stream insertion per field
/// costs more than the field), every piece checked: the first write the stream refuses throws
/// ReportWriteError, so the report stops at once instead of reading on for nobody.
class ReportOutput {
  public:
    explicit ReportOutput(std::ostream& out);

    /// The text not yet passed on; append to it, then call FlushWhenFull.
    std::string& Pending() { return pending_; }
    void FlushWhenFull() {
        if (pending_.size() >= kFlushSize) Flush();
    }
    /// Passes on everything pending and flushes the stream.
    void Flush();

  private:
    static constexpr std::size_t kFlushSize = 64 * 1024;

    void Pass();

    std::ostream& out_;
    std::string pending_;
};

/// Flushes out and throws ReportWriteError if it refused anything, for text written to it
/// directly (the help and the version).
void FlushChecked(std::ostream& out);
