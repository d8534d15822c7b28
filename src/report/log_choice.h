#pragma once

#include <memory>
#include <string>
#include <vector>

#include "history/logs/event_source.h"
#include "refresh/session_rows.h"
#include "report/command_line.h"

/// The kinds of log a command line can choose.
enum class LogKind {
    ThisComputer,   ///< this computer's own log (MakeLocalSystemLog)
    File,           ///< a saved log, picked by its content
    StandardInput,  ///< a log read from standard input
    Journal,        ///< this computer's systemd journal
    JournalFolder,  ///< the journal files of a folder
    Logs,           ///< several files and folders, by computer (GatherLogs, GroupByComputer)
};

/// What "-" and a piped standard input stand for on a program's command line.
enum class StandardInputUse {
    None,        ///< "-" is a file of that name
    Dash,        ///< "-" reads standard input
    DashOrPipe,  ///< "-", and when no log is named, standard input that is a pipe
};

/// A log chosen on the command line.
struct LogChoice {
    LogKind kind = LogKind::ThisComputer;
    std::string path;  ///< the file or the journal's folder; empty for the other kinds
    /// For a file or standard input: the journal's folder whose sleeps split that login log;
    /// empty for none.
    std::string journalFolder;
    std::vector<std::string> paths;  ///< Logs: the files and folders as given

    /// Live for this computer's own logs, else Saved.
    LogOrigin Origin() const;
};

/// The log that checked arguments name: --journal alone; FILE, with the journal's folder of
/// --journal-dir where both are given; --journal-dir alone; several FILEs, Logs.
LogChoice ChooseLog(const LogArguments& arguments, StandardInputUse input);

/// The chosen log's source, not yet opened; standard input is read from inputCopy, the file it
/// was copied to, a login log with the sleeps of its journal's folder where the choice names one
/// (SleepSplitSource). Nothing, with problem set, when the file cannot be read or is no log this
/// program reads, where the journal is not read (NoJournalHere), or where a journal's folder
/// is given beside a log that is no login log (SleepsOfLoginLogsOnly). Logs are read by
/// computer (MakeComputerLog): nothing for them here.
std::unique_ptr<EventSource> MakeChosenLog(const LogChoice& choice, ReadProblem& problem,
                                           const std::string& inputCopy = {});

/// The path of the chosen log as a report names it: the file or folder as given, "-" for
/// standard input, the file this computer's log is read from (empty for the Windows System log),
/// and nothing for this computer's journal.
std::string ChosenLogPath(const LogChoice& choice);
