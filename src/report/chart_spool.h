#pragma once

#include <cstddef>
#include <functional>

#include "history/session_history.h"
#include "refresh/chart_points.h"
#include "report/spill_buffer.h"

/// The run-time chart of a history seen one completed session at a time, newest first, and
/// given back oldest first as the chart shows it. The points of each chunk of sessions come
/// from the window's own rule (RunTimeChartPoints) and wait in a SpillBuffer, so memory stays
/// the same whatever the number of sessions.
class ChartSpool {
  public:
    ChartSpool();

    /// The next older session, its RunSeconds written.
    void Add(const TVantorData& record);
    /// Calls write with every point, oldest first.
    void ForEachOldestFirst(const std::function<void(const ChartPoint&)>& write);

  private:
    static constexpr std::size_t kChunkSessions = 1024;

    void Spill();

    TSessionList chunk_;
    SpillBuffer points_;
};
