#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>

/// Where a console's text goes: the console's own Unicode call on Windows, a fake in tests.
class ConsoleWriter {
  public:
    virtual ~ConsoleWriter() = default;
    /// Writes the UTF-16 text whole; false when the console refused it.
    virtual bool Write(const std::u16string& text) = 0;
};

/// The console standard output is, when it is one (Windows, not redirected); nullptr for a file,
/// a pipe, or any other system, where UTF-8 bytes go out as they are.
std::unique_ptr<ConsoleWriter> StandardOutputConsole();

/// A stream buffer that takes UTF-8 and hands it to a console as UTF-16, so that a console
/// shows Chinese right whatever its code page. A character split between two writes is held
/// until its end comes (a flush gives up on it); bytes that are not UTF-8 become U+FFFD.
class ConsoleStreamBuf : public std::streambuf {
  public:
    explicit ConsoleStreamBuf(ConsoleWriter& console) : console_(console) {}

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    ConsoleWriter& console_;
    std::string held_;  ///< the start of a character whose end has not come yet
};
