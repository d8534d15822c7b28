#pragma once

#include <ostream>
#include <string>

#include "history/scan/event_scan.h"

/// Writes a line on err about the log named name, its control characters shown as escapes.
void SayOfLog(std::ostream& err, const std::string& name, const std::string& what);

/// The exit status of a finished scan of the log named name, its problem or remark told on err:
/// kExitCannotOpen when the log did not open or memory ran out while reading it, kExitDamaged
/// when reading stopped at damage, else kExitDone.
int ScanStatus(const ScanOutcome& scan, const std::string& name, std::ostream& err);
