// The journal reader fed one journal file in a folder of its own, read to the end as a scan
// would, through libsystemd as the program reads a copied journal folder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "history/logs/login/posix_journal_source.h"
#include "login_log_check.h"
#include "support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const ScratchDir dir("fuzz-journal");
    WriteBytes(dir.Path("system.journal"), std::span(data, size));

    JournalSource source(dir.path().string());
    CheckReadsAsAScanWould(source);
    return 0;
}
