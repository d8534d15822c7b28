// The wtmp reader fed whole files, read to the end as a scan would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/logs/login/wtmp_source.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.wtmp");
    WriteBytes(file.path(), std::span(data, size));

    WtmpSource source(file.path());
    Check(source.Open());  // a regular file always opens
    LogEvent record;
    std::size_t records = 0;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(record.user.size() <= 32);
        ++records;
    }
    // Each whole record gives at most one event; a partial last one is skipped and told, and
    // the file is still read to its end.
    Check(records <= size / WtmpSource::kRecordSize);
    const bool partial = size % WtmpSource::kRecordSize != 0;
    Check(status == ReadStatus::End && source.Problems().empty() != partial);
    return 0;
}
