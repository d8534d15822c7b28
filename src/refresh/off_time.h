#pragma once

#include <cstdint>
#include <optional>

#include "history/session_history.h"

/// The seconds the computer was off (or asleep) between two sessions of a log: from older's
/// shutdown to newer's boot, by their UTC instants. Nothing when either time is missing, or when
/// the boot comes before that shutdown (the clock was set back, or the sessions overlap).
std::optional<int64_t> OffSeconds(const TVantorData& newer, const TVantorData& older);

/// The off time and the awake share of the listed sessions, gathered one session at a time in
/// any order: for the list, which holds them all, and for a report, which sees each once.
class OffTimeTally {
  public:
    /// Counts one listed session, completed (its RunSeconds written), with its off time.
    void Add(const TVantorData& record, std::optional<int64_t> offSeconds);

    /// The sum of the known off times, in seconds.
    int64_t OffSeconds() const { return offSeconds_; }
    /// The share of the span from the earliest start to the latest end of the sessions (a boot,
    /// or a shutdown without one) that they ran, 0 to 1; nothing for a span of no length.
    std::optional<double> AwakeShare() const;

  private:
    int64_t offSeconds_ = 0;
    int64_t runSeconds_ = 0;
    std::optional<int64_t> first_, last_;  ///< the span, in seconds since 1970 UTC
};
