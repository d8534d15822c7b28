#include "history/logs/login/journal_log.h"

// The systemd journal is Linux's.
std::unique_ptr<EventSource> MakeJournalLog(const std::string&) { return nullptr; }

std::string JournalComputer(const std::string&) { return {}; }
