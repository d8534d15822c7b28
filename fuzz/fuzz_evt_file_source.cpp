// The saved .evt reader fed whole files, read to the end as a scan would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/logs/evt/evt_file_source.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.evt");
    WriteBytes(file.path(), std::span(data, size));

    EvtFileSource source(file.path());
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return 0;
    }
    LogEvent record;
    std::size_t records = 0;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(record.recordNumber.has_value());
        Check(!record.user.empty());
        if (record.binary) Check(record.binary->size() < size);
        // Each record takes at least its 56-byte fixed part and closing length: one pass over
        // the buffer, never round it again.
        Check(++records <= size / 60);
    }
    Check(source.Problems().empty() == (status == ReadStatus::End));
    Check(source.ReadOlder(record) == status);
    return 0;
}
