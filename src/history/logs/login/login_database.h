#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "history/logs/event_source.h"

/// A source for a saved login database (wtmpdb's SQLite file) whose first bytes are head, not
/// yet opened. Nothing with problem left empty when the file is no SQLite database, or login
/// databases are not read on this platform (Windows); nothing with problem set when it is one
/// but holds no wtmp table.
std::unique_ptr<EventSource> OpenLoginDatabase(const std::string& path,
                                               std::span<const uint8_t> head, std::string& problem);
