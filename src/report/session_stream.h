#pragma once

#include <cstdint>
#include <functional>

#include "history/scan/event_scan.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"
#include "refresh/vantor_texts.h"
#include "report/session_filter.h"

/// What a Refresh shows besides its rows, known once the scan has ended.
struct RefreshEnd {
    ScanOutcome scan;
    bool userColumnVisible = true;  ///< as the window's user column after the fill
    SummaryFigures summary;
    int64_t totalSeconds = 0;  ///< the run time of every listed session
};

/// Gets each listed session of a streamed Refresh, newest first: its record completed
/// (RunSeconds, Status) and its row of the list. Both are valid only during the call.
using SessionSink = std::function<void(const TVantorData& record, const SessionRow& row)>;

/// One Refresh of source that never holds the history: every session is completed as soon as the
/// scan is done with it, handed to sink, and dropped. The sessions are exactly the rows RunRefresh
/// gives, and the end the same user column and figures, whatever the log's size in the same memory.
/// An exception thrown by sink ends the scan and passes on. Only the sessions filter keeps are
/// handed on and counted in the figures.
RefreshEnd StreamRefresh(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                         char timeSeparator, LogOrigin origin, const SessionSink& sink,
                         const SessionFilter& filter = {});
