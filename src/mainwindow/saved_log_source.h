#pragma once

#include <string>

#include "mainwindow/UnitFormVantor.h"

/// The sources of a saved log given by the user, one per Refresh, each picked anew by the
/// file's content. When the file can no longer be opened as a log (deleted, replaced, unreadable)
/// the source fails to open with the reason, as any log that cannot be opened does.
TFormVantor::SourceFactory SavedLogSource(const std::string& path);
