// The saved .evtx reader fed whole files, read to the end as a scan would, with every value
// the rules may ask for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/logs/evtx/evtx_file_source.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchFile file("fuzz.evtx");
    WriteBytes(file.path(), std::span(data, size));

    EvtxFileSource source(file.path());
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return 0;
    }
    LogRecord record;
    std::size_t records = 0;
    uint64_t previous = UINT64_MAX;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        // Newest first by record number, and no more records than the file has room for: an
        // event record takes at least its 24-byte header and closing size.
        const auto id = source.LastRecordId();
        Check(id.has_value() && *id <= previous);
        previous = *id;
        Check(++records <= size / 28);
        Check(!source.UserOfLastRecord().empty());
        if (const auto binary = source.BinaryOfLastRecord()) Check(binary->size() < size);
        for (const auto& value :
             {event_codes::kLogonUserSid, event_codes::kBootType, event_codes::kEffectiveState}) {
            if (const auto text = source.ValueOfLastRecord(value)) {
                Check(!source.AccountOfSid(*text).empty());
            }
        }
    }
    Check(source.Problems().empty() == (status == ReadStatus::End));
    Check(source.ReadOlder(record) == status);
    Check(!source.LastRecordId().has_value());
    return 0;
}
