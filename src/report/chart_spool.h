#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "history/session_history.h"
#include "refresh/chart_points.h"
#include "report/spill_buffer.h"

/// The run-time chart of a history seen one completed session at a time, newest first, and
/// given back oldest first as the chart shows it. Each point comes from the window's own rule
/// (ChartPointOf); a chunk of them at a time waits in a SpillBuffer, so memory stays the same
/// whatever the number of sessions.
class ChartSpool {
  public:
    ChartSpool();

    /// The next older session, its RunSeconds written.
    void Add(const TVantorData& record);
    /// Calls write with every point, oldest first.
    void ForEachOldestFirst(const std::function<void(const ChartPoint&)>& write);

  private:
    static constexpr std::size_t kChunkPoints = 1024;

    void Spill();

    std::vector<ChartPoint> chunk_;  ///< newest first, as the sessions come
    SpillBuffer points_;
};
