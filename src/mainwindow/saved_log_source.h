#pragma once

#include <QString>
#include <string>

#include "history/logs/computer_logs.h"
#include "mainwindow/log_source_factory.h"
#include "report/log_choice.h"

/// The sources of a log chosen on the command line, one per Refresh. One that cannot be had (a
/// file that is no log, the journal where none is read) fails to open with the reason.
/// Standard input is not among the choices of the window.
LogSourceFactory ChosenLogSource(const LogChoice& choice);

/// The sources of a saved log given by the user, one per Refresh, each picked anew by the
/// file's content. When the file can no longer be opened as a log (deleted, replaced, unreadable)
/// the source fails to open with the reason, as any log that cannot be opened does.
/// path: as NativePath takes it (SavedLogPath of a path the window was given).
LogSourceFactory SavedLogSource(const std::string& path);

/// The sources of one computer's logs read as one (MakeComputerLog), one per Refresh; when none
/// of them can be opened, the source fails to open with the reason.
LogSourceFactory ComputerLogSource(const ComputerLogs& logs);

/// A path the window was given (its file dialog, a drop) as SavedLogSource takes it: UTF-8,
/// which is what the file system has on Linux and what NativePath turns into UTF-16 on
/// Windows.
std::string SavedLogPath(const QString& path);
