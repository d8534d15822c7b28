#include "report/scan_status.h"

#include "report/command_line.h"
#include "report/terminal_text.h"

void Say(const Messages& tell, const std::string& name, const std::string& what) {
    tell.Line() << EscapeControlCharacters(name) << ": " << what << '\n';
}

int ScanStatus(const ScanOutcome& scan, const std::string& name, const Messages& tell) {
    // Exit 3 means damage alone: a log that outgrew memory is one that could not be read.
    if (!scan.opened || scan.outOfMemory) {
        Say(tell, name, ProblemsText(scan.problem, ProblemLanguage::English));
        return kExitCannotOpen;
    }
    if (!scan.complete) {
        Say(tell, name, "reading stopped: " + ProblemsText(scan.problem, ProblemLanguage::English));
        return kExitDamaged;
    }
    if (!scan.remark.empty()) Say(tell, name, ProblemsText(scan.remark, ProblemLanguage::English));
    return kExitDone;
}
