#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "history/logs/event_source.h"

/// A line on a terminal that tells how far reading has come ("vantor-report: reading the log,
/// 42%", program's name first), rewritten in place each time the figure changes, once reading
/// has taken longer than showAfter, and erased once all is read or the object goes.
class ProgressLine {
  public:
    explicit ProgressLine(std::ostream& terminal, std::string program = "vantor-report",
                          std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// What a source calls as it reads; valid while the object lives.
    ReadProgress Hook();

  private:
    void Show(uint64_t done, uint64_t total);

    std::ostream& terminal_;
    std::string program_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::milliseconds showAfter_;
    bool shown_ = false;
    uint64_t figure_ = UINT64_MAX;  ///< the percentage or count shown last
};
