/*
 * Computes the four summary figures and their captions from the completed history and its total
 * run time. It relies on the history running from newest to oldest.
 */
#include "mainwindow/logic/summary_figures.h"

#include "history/durations.h"

namespace {

TDateTime BootOrShutdown(const TVantorData& record) {
    return IsTimeSet(record.BootTime) ? record.BootTime : record.ShutdownTime;
}

}  // namespace

SummaryFigures ComputeSummary(const TSessionList& history, int64_t totalSeconds,
                              const VantorTexts& texts) {
    SummaryFigures f;
    f.records = static_cast<int32_t>(history.count());
    if (f.records != 0) {
        const TDateTime newest = BootOrShutdown(history[0]);
        const TDateTime oldest = BootOrShutdown(history.last());
        // Counts both end days: 0 whole days between the two gives 1, and 9 gives 10.
        f.days = static_cast<int32_t>(WholeDaysBetween(newest, oldest)) + 1;
    }
    // Both divisions round down: 90,000 seconds over 10 records give 25 hours in total and 2 on
    // average.
    f.totalHours = totalSeconds / 3600;
    // The divisor in 64 bits: count × 3600 overflows 32 bits beyond 596,523 sessions.
    f.averageHours = f.records == 0 ? 0 : totalSeconds / (static_cast<int64_t>(f.records) * 3600);

    f.captions = {
        texts.FRecordsLabel + std::to_string(f.records),
        texts.FDaysLabel + std::to_string(f.days),
        texts.FTotalLabel + std::to_string(f.totalHours) + texts.FHoursUnit,
        texts.FAverageLabel + std::to_string(f.averageHours) + texts.FAverageUnit,
    };
    return f;
}
