#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/report_formats.h"
#include "report/session_filter.h"

/// The exit statuses of vantor and vantor-report.
inline constexpr int kExitDone = 0;
inline constexpr int kExitCannotOpen = 1;  ///< also: the report could not be written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDamaged = 3;  ///< reading stopped at a damaged record

/// The log a command line names: FILE, --journal or --journal-dir, FILE with --journal-dir (a
/// login log split by that journal's sleeps), or none of them; or, where the program reads
/// several, FILEs and folders.
struct LogArguments {
    /// Each FILE as given; "-" for standard input where the program reads it. One at most where
    /// the program reads one log.
    std::vector<std::string> files;
    bool journal = false;
    std::string journalFolder;  ///< --journal-dir; empty when not given
    unsigned threads = 0;       ///< -j: the logs read at once; 0 for as many as the cores
};

/// The most threads -j takes.
inline constexpr unsigned kMostThreads = 1024;

/// How a report is written: --format, --offset, -o, --bom, --summary and --by-user.
struct OutputArguments {
    const ReportFormat* format = &kReportFormats.front();
    std::optional<int32_t> offsetMinutes;  ///< nothing: this computer's zone rules
    std::string file;                      ///< -o; empty for standard output
    bool byteOrderMark = false;
    bool summary = false;  ///< a summary of each computer instead of its sessions
    bool byUser = false;   ///< each account's signed-in time instead of the sessions
};

/// The shared options a program takes, and its own words for them. The options come in this
/// order in its help: the report's (format, offset, output, filters, --bom), FILE, --journal,
/// --journal-dir and the version.
struct CommandLineSyntax {
    std::string program;      ///< its name, as the help's usage line has it
    std::string description;  ///< the help's first line
    /// --format, --offset, -o, --since, --until, -n, -j, --bom, --summary and --by-user
    bool reportOptions = false;
    bool severalLogs = false;  ///< FILE may be given more than once
    std::string fileHelp;
    std::string journalHelp;
    std::string journalFolderHelp;
    std::string versionFlags;  ///< such as "-V,--version"
    std::string versionText;   ///< what it prints, without the line's end
    std::string versionHelp;
    std::string footer;  ///< the help's last paragraph
};

/// What a command line asks for. Run carries the arguments; Help and Version the text to print
/// as it is; UsageError a one-line reason, without the program's name or a line's end.
struct CommandLine {
    enum class Ask { Run, Help, Version, UsageError };
    Ask ask = Ask::Run;
    std::string text;  ///< the help, the version line or the usage error
    std::string help;  ///< the program's help, for one that shows it after a usage error
    LogArguments log;
    SessionFilter filter;  ///< --since, --until and -n
    OutputArguments output;
};

/// Parses argv (argv[0] the program) by syntax. Options are written as on POSIX on every system,
/// so that a path that starts with a slash stays a path on Windows. An empty FILE is a usage
/// error, as is --journal with FILE or --journal-dir, a date of --since or --until that
/// is none, and --bom without --format csv.
CommandLine ParseCommandLine(const CommandLineSyntax& syntax, int argc, const char* const* argv);
