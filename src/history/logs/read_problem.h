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

    // A saved .evtx log: its binary XML, its chunks and records, the file.
    EvtxFragmentHeaderCutShort,      ///< numbers: the chunk offset of the short read, the bytes it
                                     ///< needs, the bytes left
    EvtxElementCutShort,             ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxAttributeCutShort,           ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxTextCutShort,                ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxTextPastItsEnd,              ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxCharRefCutShort,             ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxReferenceCutShort,           ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxSubstitutionCutShort,        ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxTemplateInstanceCutShort,    ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxTemplateDefinitionCutShort,  ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxValuesCutShort,              ///< numbers: as EvtxFragmentHeaderCutShort
    EvtxElementNameOutside,    ///< numbers: the chunk offset of the name's short read, the bytes it
                               ///< needs, the bytes left
    EvtxAttributeNameOutside,  ///< numbers: as EvtxElementNameOutside
    EvtxReferenceNameOutside,  ///< numbers: as EvtxElementNameOutside
    EvtxTextOfNoString,        ///< numbers: the chunk offset of the text
    EvtxSubstitutionOutsideTemplate,   ///< numbers: the chunk offset of the substitution
    EvtxUnexpectedToken,               ///< numbers: the chunk offset, the token
    EvtxTemplateStepsExceeded,         ///< numbers: the chunk offset, the steps a record may take
    EvtxTemplateDefinitionPastRecord,  ///< numbers: the chunk offset of the definition
    EvtxTemplateOutsideChunk,          ///< numbers: the template's chunk offset
    EvtxTemplatePastChunk,             ///< numbers: the template's chunk offset
    EvtxTemplatesTooLarge,             ///< numbers: the bytes a chunk's templates may take
    EvtxValueCountPastRecord,    ///< numbers: the count of values, the chunk offset of the count
    EvtxValuePastRecord,         ///< numbers: the chunk offset of the value
    EvtxNestedTooDeep,           ///< numbers: the depth allowed
    EvtxSubstitutionPastValues,  ///< numbers: the value's place, the values given
    EvtxTooManySteps,            ///< numbers: the steps a record may take
    EvtxEventTooLarge,           ///< numbers: the bytes a record's event may hold
    EvtxChunkTooManySteps,       ///< numbers: the steps a chunk's records may take together
    EvtxChunkEventsTooLarge,     ///< numbers: the bytes a chunk's records' events may hold
    EvtxClosesUnopened,
    EvtxChunkHeaderChecksum,  ///< leads into what the damage loses
    EvtxFreeSpaceOutside,     ///< numbers: the free space offset; leads into what the damage loses
    EvtxRecordsChecksum,      ///< leads into what the damage loses
    EvtxRecordsNumberedDown,  ///< numbers: the first and last record the header gives; leads into
                              ///< what the damage loses
    EvtxNoRecordAt,           ///< numbers: the chunk offset
    EvtxRecordSizePast,       ///< numbers: the record's chunk offset, the size it gives
    EvtxRecordSizeNotRepeated,  ///< numbers: the record's chunk offset
    EvtxHeaderTooShort,         ///< numbers: the file's size, the header's
    EvtxHeaderUnreadable,
    EvtxNoFileSignature,
    EvtxNotOpen,
    EvtxFileHeaderChecksum,
    EvtxChunkUnreadable,    ///< numbers: the chunk, its file offset
    EvtxNotAChunk,          ///< numbers: the chunk, its file offset; leads into what it loses
    EvtxChunkDamaged,       ///< numbers: the chunk, its file offset; leads into its damage
    EvtxRecordsLost,        ///< numbers: the first and last record lost
    EvtxRecordLost,         ///< numbers: the record lost
    EvtxRecordsAfterLost,   ///< numbers: the last record read before
    EvtxRecordsBeforeLost,  ///< numbers: the first record read after
    EvtxAllRecordsLost,
    EvtxChunkRepeats,      ///< numbers: the chunk, its file offset, the first and last record, the
                           ///< chunk repeated
    EvtxChunkRepeatsOne,   ///< numbers: the chunk, its file offset, the record, the chunk repeated
    EvtxChunkRecordFault,  ///< numbers: the chunk, its file offset; leads into the record's fault
    EvtxRecordOutsideRange,  ///< numbers: the record, the chunk, its file offset, the first and
                             ///< last record of its range
    EvtxRecordOutsideRangeOfOne,  ///< numbers: the record, the chunk, its file offset, the only
                                  ///< record of its range
    EvtxRecordsMissing,  ///< numbers: the first and last record missing, the chunk, its file offset
    EvtxRecordMissing,   ///< numbers: the record missing, the chunk, its file offset
    EvtxCutShortCounted,      ///< numbers: the chunks the header counts, the whole chunks the file
                              ///< holds
    EvtxCutShortInside,       ///< numbers: the bytes of the cut chunk, the chunk, its file offset
    EvtxCutChunkRecordsLost,  ///< numbers: the first and last record, the cut chunk, its file
                              ///< offset
    EvtxCutChunkRecordLost,   ///< numbers: the record, the cut chunk, its file offset
    EvtxCutChunkRecordsLostAndMore,  ///< numbers: as EvtxCutChunkRecordsLost, then the chunks
                                     ///< counted after it
    EvtxCutChunkRecordLostAndMore,  ///< numbers: as EvtxCutChunkRecordLost, then the chunks counted
                                    ///< after it
    EvtxRecordDoesNotParse,         ///< numbers: the record, its file offset; leads into why
    EvtxRecordsDoNotParse,    ///< numbers: the records, the first of them, its file offset; leads
                              ///< into why the first does not
    EvtxRecordsLeftOut,       ///< numbers: the records
    EvtxFileKeepsTooMuch,     ///< numbers: the bytes the file's kept events may hold, the events
                              ///< left out, the first of them
    EvtxMoreFaults,           ///< numbers: the faults not told
    EvtxHeaderFieldCutShort,  ///< numbers: as EvtxFragmentHeaderCutShort, from the structure's
                              ///< start
    NotOpened,                ///< a record was asked for of a log not open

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
    SqliteCannotOpen,       ///< numbers: the SQLite result
    NotWtmpdb,              ///< numbers: the SQLite result
    WtmpdbWtmpNotTable,     ///< its wtmp is a view
    WtmpdbWtmpVirtual,      ///< its wtmp is a virtual table, whose module would run
    WtmpdbNoWtmpTable,      ///< an SQLite database without a wtmp table
    WtmpdbColumnsMissing,   ///< name: the column of wtmpdb's its wtmp table lacks
    WtmpdbColumnType,       ///< name: the column declared otherwise than wtmpdb declares it
    WtmpdbColumnGenerated,  ///< name: the column SQLite would compute as it reads
    WtmpdbLocked,           ///< another program held a lock past the wait
    WtmpdbDamaged,          ///< numbers: the events read, the SQLite result
    WtmpdbTooMuchWork,      ///< numbers: the events read, the steps SQLite was allowed
    WtmpdbRowsUnusable,     ///< numbers: the rows left out (after End)

    // The systemd journal; numbers: the system error (errno) of libsystemd.
    JournalCannotOpen,
    JournalEmpty,  ///< no journal files, or none with entries
    JournalCannotListBoots,
    JournalCannotMatch,  ///< name: the match looked for
    JournalCannotRead,
    JournalCannotReadTime,
    JournalSleepsUnread,    ///< a login log's sleeps are missing; the journal's reason follows
    SleepsOfLoginLogsOnly,  ///< the journal was given beside a log that is no login log

    // Why a log read to its end gives no session (the scan's).
    OtherChannel,      ///< name: the channel the log holds
    NoRecords,         ///< not a single record
    NoSessionRecords,  ///< no start or shutdown record
    OnlyLogins,        ///< users, but no start or shutdown record

    NoJournalHere,  ///< the journal was asked for on a system that keeps none (Windows)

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
/// A problem whose sentence ends with a colon leads into the next one (its cause, or what it
/// lost), which follows it after a space (English) or directly (Chinese).
std::string ProblemsText(std::span<const ReadProblem> problems, ProblemLanguage language);

/// The problem of a system error (errno) while opening (CannotOpen) or writing (CannotWrite).
ReadProblem SystemErrorProblem(ProblemCode code, int error, std::string file = {});
