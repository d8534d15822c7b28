#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "history/logs/event_source.h"
#include "history/logs/read_problem.h"

/// A source for a saved login database (wtmpdb's SQLite file) whose first bytes are head, not
/// yet opened, the last kind of log OpenLogFile tries. Nothing with problem NotRecognised when
/// the file is no SQLite database, or login databases are not read on this platform (Windows);
/// nothing with the reason when it is one but no wtmpdb database.
std::unique_ptr<EventSource> OpenLoginDatabase(const std::string& path,
                                               std::span<const uint8_t> head, ReadProblem& problem);
