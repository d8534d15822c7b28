// The whole pipeline of vantor-report, from a log file to its JSON report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>

#include "report/report_main.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.log");
    WriteBytes(file.path(), std::span(data, size));

    const char* const argv[] = {"vantor-report", "--format", "json",
                                "--offset",      "0",        file.path().c_str()};
    std::ostringstream out, err;
    const int status = RunReport(6, argv, out, err);
    // 1: no log this program reads; 0 or 3: a report of what was read, complete or not.
    if (status == 1) {
        if (!out.str().empty() || err.str().empty()) std::abort();
        return 0;
    }
    if (status != 0 && status != 3) std::abort();
    const auto report = nlohmann::json::parse(out.str(), nullptr, false);
    if (report.is_discarded() || report["complete"] != (status == 0)) std::abort();
    if ((status == 3) == err.str().empty()) std::abort();
    return 0;
}
