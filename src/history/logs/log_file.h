#pragma once

#include <memory>
#include <string>

#include "history/logs/event_source.h"

/// A source for a saved log given by the user, picked by the file's content (a saved Windows
/// event log, .evt or .evtx, or Linux login records, wtmp or wtmpdb's database), not yet opened.
/// Nothing, with problem set, when the file cannot be read or is no log this program reads.
std::unique_ptr<EventSource> OpenLogFile(const std::string& path, ReadProblem& problem);
