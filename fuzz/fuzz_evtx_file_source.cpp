// The saved .evtx reader fed whole files, read to the end as a scan would, with every SID the
// rules may name.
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
    // The computer learnt from the newest chunk alone is a text of the file (UTF-16 as UTF-8).
    Check(source.NewestComputer().size() <= 2 * size);
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return 0;
    }
    LogEvent record;
    std::size_t records = 0;
    uint64_t previous = UINT64_MAX;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        // Newest first by record number, and no more records than the file has room for: an
        // event record takes at least its 24-byte header and closing size.
        const auto id = record.recordNumber;
        Check(id.has_value() && *id <= previous);
        previous = *id;
        Check(++records <= size / 28);
        if (record.binary) Check(record.binary->size() < size);
        Check(!source.AccountOfSid(record.userSid).empty());
        if (const auto& sid = record.values.logonUserSid) Check(!source.AccountOfSid(*sid).empty());
        for (const std::string& account : source.LoggedAccountsOfSid(record.userSid)) {
            Check(account.size() < size);
        }
    }
    Check(source.Problems().empty() == (status == ReadStatus::End));
    // Every fault is told in Chinese too, and only so many, each a problem, its cause and what
    // it lost, however damaged the file.
    Check(ProblemsText(source.Problems(), ProblemLanguage::Chinese).empty() ==
          source.Problems().empty());
    Check(source.Problems().size() <= 3 * kEvtxMostFaultsTold + 1);
    Check(source.ReadOlder(record) == status);
    return 0;
}
