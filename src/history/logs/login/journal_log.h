#pragma once

#include <memory>
#include <string>

#include "history/logs/event_source.h"

/// The systemd journal as a log, not yet opened: this computer's own when directory is empty,
/// else the journal files of that folder. Nothing where the journal is not read (Windows).
std::unique_ptr<EventSource> MakeJournalLog(const std::string& directory);

/// The computer the journal of directory (this computer's when empty) belongs to: the
/// _HOSTNAME of its newest entry. Empty when it names none, cannot be read, or the journal is
/// not read (Windows).
std::string JournalComputer(const std::string& directory);
