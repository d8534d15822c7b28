// The wtmp reader fed whole files, read to the end as a scan would.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "history/wtmp_source.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.wtmp");
    WriteBytes(file.path(), std::span(data, size));

    WtmpSource source(file.path());
    if (!source.Open()) std::abort();  // a regular file always opens
    LogRecord record;
    std::size_t records = 0;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        if (source.UserOfLastRecord().size() > 32) std::abort();
        ++records;
    }
    // Each whole record gives at most one event; only a partial one makes the end a failure.
    if (records > size / WtmpSource::kRecordSize) std::abort();
    const bool partial = size % WtmpSource::kRecordSize != 0;
    if ((status == ReadStatus::Failed) != partial || source.Problem().empty() == partial) {
        std::abort();
    }
    return 0;
}
