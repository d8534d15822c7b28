/*
 * Supplies log sources whose first read blocks at a shared gate until the test opens it or the
 * window cancels the read. The factory numbers its calls and gives each source a log and a flag
 * that says whether it is held. Sources wait on the reading thread and report through atomic
 * counters in HeldLogs, which must therefore outlive them.
 */
#include "held_logs.h"

#include <chrono>

class HeldLogs::Source : public ScriptedSource {
  public:
    Source(LogEntries entries, HeldLogs& logs, bool held)
        : ScriptedSource(std::move(entries)), logs_(logs), passed_(!held) {}

    ReadStatus ReadOlder(LogEvent& record) override {
        if (!passed_) {
            passed_ = true;
            ++logs_.held_;
            std::unique_lock lock(logs_.gate_.mutex);
            // The cancel flag has no way to wake the wait: it is looked at every few ms.
            while (!logs_.gate_.open && !Cancelled()) {
                logs_.gate_.opened.wait_for(lock, std::chrono::milliseconds(5));
            }
            --logs_.held_;
            // Cancelling wins over an open gate: the read fails and hands out no record, even if
            // both happened during the same wait.
            if (Cancelled()) {
                ++logs_.cancelled_;
                return ReadStatus::Failed;
            }
        }
        return ScriptedSource::ReadOlder(record);
    }

  private:
    HeldLogs& logs_;
    bool passed_;
};

HeldLogs::HeldLogs(std::vector<LogEntries> logs, int firstHeld)
    : logs_(std::move(logs)), firstHeld_(firstHeld) {}

TFormVantor::SourceFactory HeldLogs::factory() {
    return [this] {
        const int call = calls_++;
        const std::size_t i =
            std::min<std::size_t>(static_cast<std::size_t>(call), logs_.size() - 1);
        return std::make_unique<Source>(logs_[i], *this, call >= firstHeld_);
    };
}

void HeldLogs::release() {
    {
        // The flag changes under the mutex so that a reader cannot miss it between its check and
        // its wait. It stays open, so later reads pass at once.
        const std::lock_guard lock(gate_.mutex);
        gate_.open = true;
    }
    gate_.opened.notify_all();
}
