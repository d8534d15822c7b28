#pragma once

#include <string>

#include "mainwindow/UnitFormVantor.h"

/// The sources of a saved log given by the user, one per Refresh, each picked anew by the
/// file's content. When the file can no longer be opened as a log (deleted, replaced, unreadable)
/// the source fails to open with the reason, as any log that cannot be opened does.
TFormVantor::SourceFactory SavedLogSource(const std::string& path);

/// Why the saved log at path cannot be shown (it cannot be opened or is no log this program
/// reads), or empty when it can.
std::string SavedLogProblem(const std::string& path);
