// The whole pipeline of vantor-report, from a log file to its JSON report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "refresh/session_columns.h"
#include "report/report_formats.h"
#include "report/report_main.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.log");
    WriteBytes(file.path(), std::span(data, size));

    static const std::string json(ReportFormatOf(ReportKind::Json).name);
    const char* const argv[] = {"vantor-report", "--format", json.c_str(),
                                "--offset",      "0",        file.path().c_str()};
    std::ostringstream out, err;
    const int status = RunReport(6, argv, out, err);
    // 1: no log this program reads; 0 or 3: a report of what was read, complete or not.
    if (status == 1) {
        Check(out.str().empty() && !err.str().empty());
        return 0;
    }
    Check(status == 0 || status == 3);
    const auto report = nlohmann::json::parse(out.str(), nullptr, false);
    Check(!report.is_discarded() && report["complete"] == (status == 0));
    // A damaged log is told on stderr; a whole one may be too, with why it shows nothing or
    // what was skipped.
    Check(status != 3 || !err.str().empty());
    for (const auto& session : report["sessions"]) {
        const auto& end = session[std::string(kEndKindKey)];
        Check(end.is_string() && std::find(kSessionEndNames.begin(), kSessionEndNames.end(),
                                           end.get<std::string>()) != kSessionEndNames.end());
        const auto& detail = session[std::string(kShutdownDetailKey)];
        Check(detail.is_null() || detail.is_object());
        Check(session[std::string(kUsersKey)].is_array());
    }
    return 0;
}
