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
    NotOpened,       ///< a record was asked for of a log not open

    // A saved .evt log refused at Open, or whose reading stopped.
    EvtCannotReadBytes,      ///< numbers: the bytes asked for, their file offset
    EvtTooShort,             ///< numbers: the file's size
    EvtHeaderUnreadable,     ///< the 48-byte header cannot be read
    EvtNoHeader,             ///< no "LfLe" header, or its sizes differ
    EvtVersion,              ///< numbers: the major and minor format version
    EvtNoRoom,               ///< numbers: the maximum size the header declares
    EvtNoEndRecord,          ///< no end-of-file record in the buffer
    EvtNoEndRecordCutShort,  ///< the same in a file cut short; numbers: its size, the maximum
    // A saved .evt log whose reading stopped; the first number is the file offset of the fault.
    EvtOldestOffsetEarly,   ///< numbers: offset, the number reached, the oldest number
    EvtOldestNumberEarly,   ///< numbers: offset, the oldest number, the bytes of records left
    EvtClosingLengthShort,  ///< numbers: offset, the record's closing length
    EvtClosingLengthLong,   ///< numbers: offset, the closing length, the bytes of records left
    EvtNoRecordSignature,   ///< numbers: offset
    EvtLengthMismatch,      ///< numbers: offset, the length, the closing length
    EvtNumberMismatch,      ///< numbers: offset, the record's number, the number due
    EvtRecordCutShort,      ///< numbers: offset, the file's size, the maximum size

    // The live System log; the Windows error is GetLastError's code.
    SystemLogCannotOpen,     ///< numbers: the Windows error
    SystemLogNotOpen,        ///< a record was asked for while it is not open
    SystemLogReadFailed,     ///< numbers: the Windows error
    SystemLogBadBufferSize,  ///< numbers: the bytes the log asked for, the bytes asked before
    SystemLogNoMemory,       ///< no memory for the buffer of a record
    SystemLogMalformed,      ///< numbers: the bytes read

    WtmpCannotReadBytes,  ///< numbers: the bytes asked for, their file offset
    WtmpPartialRecord,    ///< numbers: the bytes of the partial record, its offset (after End)

    // wtmpdb's SQLite database; an SQLite number is a result code (SQLITE_CORRUPT...).
    SqliteCannotOpen,      ///< numbers: the SQLite result
    NotWtmpdb,             ///< numbers: the SQLite result
    WtmpdbWtmpNotTable,    ///< its wtmp is a view
    WtmpdbNoWtmpTable,     ///< an SQLite database without a wtmp table
    WtmpdbColumnsMissing,  ///< its wtmp table lacks wtmpdb's columns
    WtmpdbDamaged,         ///< numbers: the events read, the SQLite result

    // The systemd journal; numbers: the system error (errno) of libsystemd.
    JournalCannotOpen,
    JournalEmpty,  ///< no journal files, or none with entries
    JournalCannotListBoots,
    JournalCannotMatch,  ///< name: the match looked for
    JournalCannotRead,
    JournalCannotReadTime,

    // Why a log read to its end gives no session (the scan's).
    OtherChannel,      ///< name: the channel the log holds
    NoRecords,         ///< not a single record
    NoSessionRecords,  ///< no start or shutdown record

    EvtxText,  ///< temporary: the .evtx reader's text, as name, until it gives codes of its own

    kCount,  ///< not a code: how many there are
};

/// One problem as data: its code, the numbers its sentences take (record numbers, chunks,
/// offsets, counts, a system error) in the order the code's comment gives, a name the log itself
/// gives (a channel), and the file it concerns where the reader reads one.
struct ReadProblem {
    ProblemCode code = ProblemCode::NotRecognised;
    std::vector<uint64_t> numbers = {};
    std::string name = {};
    std::string file = {};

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
