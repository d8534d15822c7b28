#include "history/logs/login/login_database.h"

// wtmpdb is Linux's; the Windows build reads no SQLite.
std::unique_ptr<EventSource> OpenLoginDatabase(const std::string& path, std::span<const uint8_t>,
                                               ReadProblem& problem) {
    problem = {ProblemCode::NotRecognised, {}, {}, path};
    return nullptr;
}
