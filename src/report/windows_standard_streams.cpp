#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "report/standard_streams.h"

// Windows has no SIGPIPE, and a closed standard handle is not handed to files opened later.
void PrepareStandardStreams() { _setmode(_fileno(stdin), _O_BINARY); }

WriteFailure LastWriteFailure() {
    const int error = errno;
    // A pipe whose reader went away fails the write with ERROR_NO_DATA, which the C runtime
    // hands on as EINVAL.
    const DWORD system = GetLastError();
    const bool brokenPipe =
        error == EPIPE || system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE;
    if (error == 0) return {"the stream refused the write", brokenPipe};
    return {std::strerror(error), brokenPipe};
}

bool StandardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StandardInputIsPipe() { return GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_PIPE; }

bool StandardInputIsOpen() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void AttachParentConsole() {
    // A window program started from a console without redirection has no standard handles.
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = unset(STD_OUTPUT_HANDLE), err = unset(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
}
