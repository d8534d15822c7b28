// The wtmpdb reader fed whole files, read to the end as a scan would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "history/logs/login/posix_wtmpdb_source.h"
#include "login_log_check.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.db");
    WriteBytes(file.path(), std::span(data, size));

    WtmpdbSource source(file.path());
    CheckReadsAsAScanWould(source);
    return 0;
}
