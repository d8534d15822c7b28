#pragma once

#include <cstddef>
#include <cstdint>

#include "history/session_history.h"

/// A history as a scan leaves it, newest first: sessionCount sessions an hour to a day long,
/// most with a user, one in ten ended by a crash (no shutdown), the newest still running.
TSessionList MakeSyntheticHistory(std::size_t sessionCount, uint32_t seed);
