#pragma once

#include <string>

/// Readies the standard streams of a report's process: standard input reads bytes as they are
/// (Windows opens it in text mode), a write into a pipe whose reader went
/// away fails with an error instead of ending the process (POSIX ignores SIGPIPE), and a
/// standard output or error that the caller closed stays taken by a descriptor that refuses
/// every write, so that no file opened later gets its number and with it the report's bytes.
void PrepareStandardStreams();

/// Why a write failed, read just after it.
struct WriteFailure {
    std::string reason;       ///< the system's text, e.g. "No space left on device"
    bool brokenPipe = false;  ///< the reader of a pipe went away (EPIPE)
};

/// The failure of the write just made, from errno (and on Windows the system's last error).
WriteFailure LastWriteFailure();

/// True when standard output is a terminal (on Windows a console), where a report shows control
/// characters as escapes; false for a file or a pipe, which get every byte as it is.
bool StandardOutputIsTerminal();

/// True when standard input is a pipe, from which a report reads the log when no file is named.
bool StandardInputIsPipe();

/// False when the caller closed standard input (POSIX `<&-`, or a Windows process without the
/// handle): no stream to read, whose descriptor the next file opened would take.
bool StandardInputIsOpen();

/// For a window program, which has no console of its own: standard output and error that are
/// not redirected go to the console of the process that started it, if any, so that --help and
/// --version print there. Does nothing off Windows.
void AttachParentConsole();
