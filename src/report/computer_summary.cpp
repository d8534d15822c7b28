#include "report/computer_summary.h"

#include "report/session_instants.h"
#include "report/session_stream.h"

ScanOutcome ReadComputerSummary(EventSource& source, LocalTimeRule localTime,
                                const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                                const SessionFilter& filter, ComputerSummary& summary) {
    const RefreshEnd end = StreamRefresh(
        source, localTime, texts, timeSeparator, origin,
        [&summary, &texts](const TVantorData& record, const SessionRow&) {
            if (record.Status == texts.FStatusAbnormal) ++summary.unexpectedEnds;
            if (!IsTimeSet(record.BootTime)) return;
            // Newest first: the first boot seen is the last, the one seen last the first.
            summary.firstBoot = IsoDateTime(record.BootTime, record.BootOffsetSeconds);
            if (!summary.lastBoot) summary.lastBoot = summary.firstBoot;
        },
        filter);
    summary.sessions = end.summary.records;
    summary.totalHours = end.summary.totalHours;
    summary.averageHours = end.summary.averageHours;
    summary.days = end.summary.days;
    return end.scan;
}
