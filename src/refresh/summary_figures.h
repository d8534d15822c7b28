#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "history/session_history.h"
#include "refresh/off_time.h"
#include "refresh/vantor_texts.h"

/// The four figures of the status bar and their captions (code page 936).
struct SummaryFigures {
    int32_t records = 0;
    int32_t days = 0;
    int64_t totalHours = 0;
    int64_t averageHours = 0;
    std::array<std::string, 4> captions;  ///< panes 1 to 4, left to right
    /// The panes' tooltips with the exact values the whole hours hide: 总计 28 小时 13 分 and
    /// 平均 50 分/次 for panes 3 and 4 (the total truncated to the minute, the average rounded to
    /// the nearest); empty for the first two, whose captions are exact.
    std::array<std::string, 4> tips;
    int64_t offSeconds = 0;            ///< the known off time between the sessions
    std::optional<double> awakeShare;  ///< OffTimeTally::AwakeShare
};

/// The figures of a completed history: sessions, days from the oldest to the newest boot (or
/// shutdown where a boot is missing) plus one, whole hours in total and per session, each
/// truncated toward zero, and the off time and awake share.
SummaryFigures ComputeSummary(const TSessionList& history, int64_t totalSeconds,
                              const VantorTexts& texts);

/// The same figures from their parts, for a reader that sees the history one record at a time
/// and never holds it whole: the number of listed records, their DaysSpanned (0 for none) and
/// their total run time, and the tally of their off time.
SummaryFigures ComputeSummary(int32_t records, int32_t days, int64_t totalSeconds,
                              const OffTimeTally& offTime, const VantorTexts& texts);

/// The date a record counts from in the days figure: its boot time, or its shutdown time
/// without one.
TDateTime SpanDate(const TVantorData& record);

/// The days figure of a history from the SpanDate of its newest and of its oldest listed record.
int32_t DaysSpanned(TDateTime newest, TDateTime oldest);
