#include "report/scan_status.h"

#include "report/command_line.h"
#include "report/terminal_text.h"

void SayOfLog(std::ostream& err, const std::string& name, const std::string& what) {
    err << "vantor-report: " << EscapeControlCharacters(name) << ": " << what << '\n';
}

int ScanStatus(const ScanOutcome& scan, const std::string& name, std::ostream& err) {
    // Exit 3 means damage alone: a log that outgrew memory is one that could not be read.
    if (!scan.opened || scan.outOfMemory) {
        SayOfLog(err, name, ProblemsText(scan.problem, ProblemLanguage::English));
        return kExitCannotOpen;
    }
    if (!scan.complete) {
        SayOfLog(err, name,
                 "reading stopped: " + ProblemsText(scan.problem, ProblemLanguage::English));
        return kExitDamaged;
    }
    if (!scan.remark.empty()) {
        SayOfLog(err, name, ProblemsText(scan.remark, ProblemLanguage::English));
    }
    return kExitDone;
}
