#include "history/logs/login/login_database.h"

// wtmpdb is Linux's; the Windows build reads no SQLite.
std::unique_ptr<EventSource> OpenLoginDatabase(const std::string&, std::span<const uint8_t>,
                                               std::string&) {
    return nullptr;
}
