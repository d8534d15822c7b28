#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>

#include "report/spill_buffer.h"

/// A stream that keeps what is written to it in a SpillBuffer, for a report written before its
/// turn comes to be printed: in memory up to memoryLimit, beyond it in a temporary file. A
/// failure of the file throws ReportWriteError from the write.
class SpillStream : public std::ostream {
  public:
    explicit SpillStream(std::size_t memoryLimit);

    /// Writes everything written so far to out; throws ReportWriteError when out refuses it.
    void CopyTo(std::ostream& out);

  private:
    class Buffer : public std::streambuf {
      public:
        explicit Buffer(std::size_t memoryLimit) : bytes(memoryLimit) {}
        SpillBuffer bytes;

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
    };

    Buffer buffer_;
};
