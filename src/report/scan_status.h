#pragma once

#include <ostream>
#include <string>

#include "history/scan/event_scan.h"

/// Where the report's messages go, each line led by the name of the program that prints the
/// report: the window prints it too, without a display.
struct Messages {
    std::ostream& err;
    const std::string& program;

    /// err, the program's name written at the start of a line.
    std::ostream& Line() const { return err << program << ": "; }
};

/// Writes a line about the file named name, its control characters shown as escapes.
void Say(const Messages& tell, const std::string& name, const std::string& what);

/// The exit status of a finished scan of the log named name, its problem or remark told:
/// kExitCannotOpen when the log did not open or memory ran out while reading it, kExitDamaged
/// when reading stopped at damage, else kExitDone.
int ScanStatus(const ScanOutcome& scan, const std::string& name, const Messages& tell);
