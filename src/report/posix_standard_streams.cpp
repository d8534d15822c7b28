#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "report/standard_streams.h"

void PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
#ifdef F_SETPIPE_SZ
    // A pipe of a MiB, where Linux lets it grow to one: through its 64 KiB a JSON report of
    // 50 MB waits for its reader some thousand times. Refused, the pipe stays as it was.
    struct stat out {};
    if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode)) {
        fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    }
#endif
    // /dev/null opened for reading only: every write through it fails with EBADF, as through
    // the closed descriptor it stands for.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int stand = open("/dev/null", O_RDONLY);
        if (stand >= 0 && stand != fd) {
            dup2(stand, fd);
            close(stand);
        }
    }
}

WriteFailure LastWriteFailure() {
    const int error = errno;
    if (error == 0) return {"the stream refused the write", false};
    return {std::strerror(error), error == EPIPE};
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool StandardInputIsPipe() {
    struct stat info {};
    return fstat(STDIN_FILENO, &info) == 0 && S_ISFIFO(info.st_mode);
}

bool StandardInputIsOpen() { return fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF; }

void AttachParentConsole() {}
