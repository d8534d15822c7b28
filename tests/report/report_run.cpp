/*
 * Calls the report's main in-process for the tests: one overload does the run, the other hands it
 * a string stream and keeps the collected text in out.
 */
#include "report_run.h"

#include <sstream>

#include "report/report_main.h"

ReportRun Report(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<const char*> argv = {"vantor-report"};
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream err;
    ReportRun run;
    run.status = RunReport(static_cast<int>(argv.size()), argv.data(), out, err);
    run.err = err.str();
    return run;
}

ReportRun Report(const std::vector<std::string>& args) {
    std::ostringstream out;
    ReportRun run = Report(args, out);
    run.out = out.str();
    return run;
}
