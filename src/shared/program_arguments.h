#pragma once

#include <string>
#include <vector>

/// The program's arguments as its own paths are kept (NativePath): on Windows taken from the
/// UTF-16 command line as UTF-8, so that any file name comes through whatever the code page;
/// elsewhere argv as it is.
class ProgramArguments {
  public:
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int count() const { return static_cast<int>(texts_.size()); }
    /// argv's form of them, ended by a null pointer; valid while this lives.
    char** values() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;

    void Point();
};
