#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// What a reader found amiss, one code each: why a log could not be opened, why reading stopped
/// early, or what it skipped of a log it read to its end. Each code has one row in the table of
/// problem_texts.cpp, with its sentence in English (for vantor-report) and in Chinese (for the
/// window); a code without both does not build.
enum class ProblemCode : uint16_t {
    CannotOpen,      ///< numbers: the system error (errno)
    CannotWrite,     ///< numbers: the system error (errno)
    IsDirectory,     ///< a folder was named as a log
    NotRegularFile,  ///< a pipe or a device was named as a log
    NotRecognised,   ///< the content is no log this program reads
    ReadingStopped,  ///< reading was cancelled before its end
    OutOfMemory,     ///< an allocation failed while reading
    kCount,          ///< not a code: how many there are
};

/// One problem as data: its code, the numbers its sentences take (record numbers, chunks,
/// offsets, counts, a system error) in the order the code's comment gives, a name the log itself
/// gives (a channel), and the file it concerns where the reader reads one.
struct ReadProblem {
    ProblemCode code = ProblemCode::NotRecognised;
    std::vector<uint64_t> numbers;
    std::string name;
    std::string file;

    friend bool operator==(const ReadProblem&, const ReadProblem&) = default;
};

/// What a reader tells: no problem, one, or several (the faults of a damaged .evtx), oldest
/// found first.
using ReadProblems = std::vector<ReadProblem>;

enum class ProblemLanguage {
    English,  ///< ASCII, as vantor-report prints it
    Chinese,  ///< code page 936 bytes, as the window's other texts
};

/// problem's sentence in language, its numbers and name in their places.
std::string ProblemText(const ReadProblem& problem, ProblemLanguage language);

/// Each of problems by ProblemText, joined by "; " (English) or "；" (Chinese); empty for none.
std::string ProblemsText(std::span<const ReadProblem> problems, ProblemLanguage language);

/// The problem of a system error (errno) while opening (CannotOpen) or writing (CannotWrite).
ReadProblem SystemErrorProblem(ProblemCode code, int error, std::string file = {});
