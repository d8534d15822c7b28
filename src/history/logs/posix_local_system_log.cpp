/*
 * Builds the source for the login log under / and names its first file.
 */
#include "history/logs/local_system_log.h"
#include "history/logs/login/posix_login_log_choice.h"

std::unique_ptr<EventSource> MakeLocalSystemLog() { return MakeLoginLog(ChooseLoginLog("/")); }

std::string LocalSystemLogPath() { return ChooseLoginLog("/").files.front(); }
