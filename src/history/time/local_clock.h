#pragma once

#include <cstdint>

#include "history/time/date_time.h"

/// Minutes to add to UTC for local time now, daylight saving included; whole days and seconds
/// of the difference dropped. Never throws: any failure gives 0.
int32_t ComputeLocalOffset();

/// The regional time separator; ':' where the settings give none.
char RegionalTimeSeparator();

/// Whole seconds since the system started, from a 64-bit count that does not wrap.
uint64_t SecondsSinceSystemStart();

/// Platform steps of ComputeLocalOffset, one implementation per operating system.
namespace local_clock_platform {
/// The current local date and time.
DateTimeFields CurrentLocalTime();
/// Reads the fields as UTC and returns the local wall-clock reading of that instant. Throws
/// DateTimeError when the platform cannot convert them.
DateTimeFields UtcFieldsToLocal(const DateTimeFields& utc);
}  // namespace local_clock_platform
