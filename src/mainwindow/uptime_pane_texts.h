#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "history/time/local_time_rule.h"

/// LabTime's caption over this computer's uptime: Windows on Windows, the system elsewhere.
/// One implementation per operating system.
QString UptimeCaption();

/// LabTime's caption over a saved log, in place of the uptime: the log ends at LabTimeText.
QString LogEndCaption();

/// LabTimeText over a saved log: the local time of its newest record, as the list writes its
/// times, or 无记录 when it holds none.
QString LogEndText(std::optional<uint32_t> newestStamp, LocalTimeRule& localTime,
                   char timeSeparator);
