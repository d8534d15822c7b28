// The exit status of a finished scan and the line vantor-report says of it.
#include "report/scan_status.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "report/command_line.h"

namespace {

TEST(ScanStatus, KeepsExit3ForDamageAloneAndTellsMemoryRunningOutAsExit1) {
    // Each case sets its own three flags and a problem code; the other fields of the outcome keep
    // their defaults.
    const auto outcome = [](bool opened, bool complete, bool outOfMemory, ProblemCode code) {
        ScanOutcome scan;
        scan.opened = opened;
        scan.complete = complete;
        scan.outOfMemory = outOfMemory;
        // Set in every case, the complete one included, so the last case shows that a problem left
        // in the outcome prints no line once the scan is complete.
        scan.problem = {ReadProblem{code, {}, {}, {}}};
        return scan;
    };
    // The first and third cases are both opened and incomplete, so only outOfMemory and the code
    // part exit 1 from exit 3. The second differs from the first only in opened and expects the
    // same result.
    const struct {
        const char* what;
        ScanOutcome scan;
        int status;
        const char* said;
    } cases[] = {
        {"memory ran out while reading", outcome(true, false, true, ProblemCode::OutOfMemory),
         kExitCannotOpen, "vantor-report: x.evtx: not enough memory to read the log\n"},
        {"memory ran out while opening", outcome(false, false, true, ProblemCode::OutOfMemory),
         kExitCannotOpen, "vantor-report: x.evtx: not enough memory to read the log\n"},
        {"reading stopped at damage", outcome(true, false, false, ProblemCode::ReadingStopped),
         kExitDamaged, "vantor-report: x.evtx: reading stopped: reading was stopped\n"},
        {"read to its end", outcome(true, true, false, ProblemCode::ReadingStopped), kExitDone, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream err;
        const std::string program = "vantor-report";
        EXPECT_EQ(ScanStatus(c.scan, "x.evtx", Messages{err, program}), c.status);
        // The whole text is compared, so an extra line fails too.
        EXPECT_EQ(err.str(), c.said);
    }
}

}  // namespace
