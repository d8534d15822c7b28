/*
 * Makes the JournalSource unopened, leaving any failure to its Open.
 */
#include "history/logs/login/journal_log.h"
#include "history/logs/login/posix_journal_source.h"

std::unique_ptr<EventSource> MakeJournalLog(const std::string& directory) {
    return std::make_unique<JournalSource>(directory);
}
