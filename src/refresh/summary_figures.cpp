/*
 * Turns a session history into the status bar's figures, captions and tooltips. The overload that
 * takes the list counts the records, measures the days and tallies the off time, then hands these
 * parts to the other overload, which does the arithmetic and the wording, so both routes give the
 * same texts. The list has to be newest first, since its front is read as the newest date and its
 * back as the oldest.
 */
#include "refresh/summary_figures.h"

#include "history/time/durations.h"
#include "refresh/hours_minutes_text.h"

TDateTime SpanDate(const TVantorData& record) {
    return IsTimeSet(record.BootTime) ? record.BootTime : record.ShutdownTime;
}

int32_t DaysSpanned(TDateTime newest, TDateTime oldest) {
    // Counts both end days: 3 whole days between the dates make 4 days spanned.
    return static_cast<int32_t>(WholeDaysBetween(newest, oldest)) + 1;
}

SummaryFigures ComputeSummary(const TSessionList& history, int64_t totalSeconds,
                              const VantorTexts& texts) {
    const auto records = static_cast<int32_t>(history.count());
    const int32_t days =
        records == 0 ? 0 : DaysSpanned(SpanDate(history[0]), SpanDate(history.last()));
    OffTimeTally offTime;
    for (std::size_t i = 0; i < history.count(); ++i) {
        // Index i + 1 is the older neighbour; the oldest record has none and is added without an
        // off time.
        offTime.Add(history[i], i + 1 < history.count() ? OffSeconds(history[i], history[i + 1])
                                                        : std::nullopt);
    }
    return ComputeSummary(records, days, totalSeconds, offTime, texts);
}

SummaryFigures ComputeSummary(int32_t records, int32_t days, int64_t totalSeconds,
                              const OffTimeTally& offTime, const VantorTexts& texts) {
    SummaryFigures f;
    f.offSeconds = offTime.OffSeconds();
    f.awakeShare = offTime.AwakeShare();
    f.records = records;
    f.days = days;
    f.totalHours = totalSeconds / 3600;
    // The divisor in 64 bits: count × 3600 overflows 32 bits beyond 596,523 sessions.
    f.averageHours = f.records == 0 ? 0 : totalSeconds / (static_cast<int64_t>(f.records) * 3600);

    f.captions = {
        texts.FRecordsLabel + std::to_string(f.records),
        texts.FDaysLabel + std::to_string(f.days),
        texts.FTotalLabel + std::to_string(f.totalHours) + texts.FHoursUnit,
        texts.FAverageLabel + std::to_string(f.averageHours) + texts.FAverageUnit,
    };
    const auto exact = [&texts](int64_t seconds) {
        return HoursMinutesText(seconds, texts.FFigureHourUnit, texts.suffixes.minute);
    };
    // A quotient: to the nearest minute, so that 49 minutes 50 seconds read 50.
    const int64_t average = f.records == 0 ? 0 : (totalSeconds / f.records + 30) / 60 * 60;
    f.tips[2] = texts.FTotalTip + exact(totalSeconds);
    f.tips[3] = texts.FAverageTip + exact(average) + texts.FPerSessionUnit;
    return f;
}
