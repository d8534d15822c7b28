// The wtmpdb reader fed whole files, read to the end as a scan would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/logs/login/posix_wtmpdb_source.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.db");
    WriteBytes(file.path(), std::span(data, size));

    WtmpdbSource source(file.path());
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return 0;
    }
    LogEvent record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(!record.user.empty());
    }
    // A database read to its end says nothing; one that stopped says why.
    Check(source.Problems().empty() == (status == ReadStatus::End));
    return 0;
}
