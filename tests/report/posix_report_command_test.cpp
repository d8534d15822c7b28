// The installed command with its standard output on a full disk, closed, or a pipe whose
// reader went away: exit status 1, and one line on standard error unless the pipe's reader left.
// With its standard input closed, "-" is a usage error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "report/report_formats.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

extern char** environ;

namespace {

enum class Stdout {
    DevFull,       ///< /dev/full: every write fails with ENOSPC
    Closed,        ///< no descriptor 1 at all
    ReaderGone,    ///< a pipe whose read end was closed before the command started
    ReaderLeaves,  ///< a pipe whose reader takes a few bytes and closes it, as `| head` does
};

struct CommandRun {
    bool exited = false;  ///< false when a signal ended it
    int status = -1;
    std::string err;
};

// Reads fd to its end and closes it.
std::string ReadAll(int fd) {
    std::string text;
    char block[4096];
    for (ssize_t n; (n = read(fd, block, sizeof block)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(block, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

CommandRun RunCommand(const std::vector<std::string>& args, Stdout out, bool inputClosed = false) {
    std::vector<char*> argv = {const_cast<char*>(VANTOR_REPORT_COMMAND)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int errPipe[2], outPipe[2] = {-1, -1};
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    if (inputClosed) posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    switch (out) {
        case Stdout::DevFull:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case Stdout::Closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        case Stdout::ReaderGone:
        case Stdout::ReaderLeaves:
            EXPECT_EQ(pipe(outPipe), 0);
            if (out == Stdout::ReaderGone) {
                close(outPipe[0]);
                outPipe[0] = -1;
            } else {
                posix_spawn_file_actions_addclose(&actions, outPipe[0]);
            }
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
            break;
    }
    // SIGPIPE as a shell leaves it, whatever this test runner was given: the command must
    // deal with it itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(errPipe[1]);
    if (outPipe[1] >= 0) close(outPipe[1]);
    CommandRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return run;
    }
    if (out == Stdout::ReaderLeaves) {
        char first[10];
        EXPECT_EQ(read(outPipe[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
        close(outPipe[0]);
    }
    run.err = ReadAll(errPipe[0]);
    int wait = 0;
    while (waitpid(pid, &wait, 0) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(wait);
    run.status = run.exited ? WEXITSTATUS(wait) : -1;
    return run;
}

TEST(ReportCommandOutput, EndsWithOneWhenStandardOutputRefusesAWrite) {
    ScratchFile file("command.wtmp");
    // Enough sessions for each format's output to fill a pipe many times over.
    WriteLargeWtmp(file.path(), 20'000, 5);
    const std::string noSpace =
        std::string("vantor-report: cannot write the report: ") + std::strerror(ENOSPC) + "\n";
    const std::string badDescriptor =
        std::string("vantor-report: cannot write the report: ") + std::strerror(EBADF) + "\n";
    const struct {
        Stdout out;
        const char* name;
        std::string err;
    } sinks[] = {
        {Stdout::DevFull, "/dev/full", noSpace},
        {Stdout::Closed, "closed", badDescriptor},
        {Stdout::ReaderGone, "pipe without a reader", ""},
        {Stdout::ReaderLeaves, "pipe whose reader leaves", ""},
    };
    for (const auto& sink : sinks) {
        for (const ReportFormat& format : kReportFormats) {
            SCOPED_TRACE(std::string(sink.name) + ", " + std::string(format.name));
            const CommandRun run =
                RunCommand({"--format", std::string(format.name), file.path()}, sink.out);
            EXPECT_TRUE(run.exited) << "ended by a signal";
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, sink.err);
        }
    }
    for (const char* option : {"--help", "--version"}) {
        const CommandRun run = RunCommand({option}, Stdout::DevFull);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, noSpace) << option;
    }
}

TEST(ReportCommandInput, ADashWithStandardInputClosedIsAUsageError) {
    const std::string usage =
        "vantor-report: \"-\" reads standard input, which is closed\n"
        "Try vantor-report --help for the options.\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-"}, {"--format", "json", "-"}, {"-n", "1", "--", "-"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CommandRun run = RunCommand(args, Stdout::DevFull, true);
        EXPECT_TRUE(run.exited) << "ended by a signal";
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, usage);
    }
}

}  // namespace
