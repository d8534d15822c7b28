#pragma once

#include <cstdint>
#include <string>

#include "history/session_history.h"

/// The local time in ISO 8601 with its offset, "2024-03-22T08:32:00+08:00" (the offset's
/// seconds added only where it has any, as in zones of the nineteenth century).
std::string IsoDateTime(TDateTime local, int32_t offsetSeconds);
/// The same text appended to text (a quote is the caller's).
void AppendIsoDateTime(std::string& text, TDateTime local, int32_t offsetSeconds);
