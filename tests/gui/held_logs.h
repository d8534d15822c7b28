#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "gui_fixtures.h"

/// Logs whose reads wait before their first record until the test lets them go on, or until
/// the window cancels them: a read that takes as long as the test wants. The sources are read
/// on the window's reading thread.
class HeldLogs {
  public:
    /// logs[i] at call i, the last again after the end; each read from call firstHeld on is
    /// held until released.
    explicit HeldLogs(std::vector<LogEntries> logs, int firstHeld = 0);

    TFormVantor::SourceFactory factory();
    /// Lets every read, held now or to come, go on.
    void release();
    int calls() const { return calls_; }
    /// Reads that stopped at the gate because the window cancelled them.
    int cancelled() const { return cancelled_; }
    /// Reads waiting at the gate now.
    int held() const { return held_; }

  private:
    class Source;
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };

    std::vector<LogEntries> logs_;
    int firstHeld_;
    Gate gate_;
    std::atomic<int> calls_{0}, cancelled_{0}, held_{0};
};
