#include "history/logs/local_system_log.h"
#include "history/logs/wtmp_source.h"

namespace {

constexpr char kWtmpPath[] = "/var/log/wtmp";

}  // namespace

std::unique_ptr<EventSource> MakeLocalSystemLog() {
    return std::make_unique<WtmpSource>(kWtmpPath);
}

std::string LocalSystemLogPath() { return kWtmpPath; }
