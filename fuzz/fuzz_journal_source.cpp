// The journal reader fed one journal file in a folder of its own, read to the end as a scan
// would, through libsystemd as the program reads a copied journal folder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "history/logs/login/posix_journal_source.h"
#include "support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchDir dir("fuzz-journal");
    WriteBytes(dir.Path("system.journal"), std::span(data, size));

    JournalSource source(dir.path().string());
    if (!source.Open()) {
        Check(!source.Problems().empty());
        return 0;
    }
    LogEvent record;
    ReadStatus status;
    while ((status = source.ReadOlder(record)) == ReadStatus::Record) {
        Check(!record.user.empty());
    }
    // A journal read to its end says nothing; one that stopped says why.
    Check(source.Problems().empty() == (status == ReadStatus::End));
    return 0;
}
