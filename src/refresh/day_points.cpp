#include "refresh/day_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/time/civil_date.h"
#include "refresh/hours_minutes_text.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"

namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr double kUnixEpochDay = 25569;  // 1970-01-01 as a TDateTime

// A local date-time in seconds since 1970-01-01 of the same wall clock.
int64_t LocalSeconds(TDateTime t) { return std::llround((t - kUnixEpochDay) * kDaySeconds); }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t DayOf(int64_t localSeconds) { return FloorDiv(localSeconds, kDaySeconds); }

int64_t PeriodStart(int64_t day, ChartPeriod period) {
    switch (period) {
        case ChartPeriod::Week:
            // 1970-01-01 was a Thursday: three days after a Monday.
            return day - (day + 3 - FloorDiv(day + 3, 7) * 7);
        case ChartPeriod::Month: {
            const CivilDate date = CivilFromDays(day);
            return DaysFromCivil(date.year, date.month, 1).value_or(day);
        }
        case ChartPeriod::Day:
            break;
    }
    return day;
}

}  // namespace

int64_t DayTally::MidnightUtc(int64_t day, int32_t nearOffset) {
    const int64_t local = day * kDaySeconds;
    int32_t offset = nearOffset;
    // Twice: the offset in force at the first guess can differ from the one at midnight itself
    // only on a day the clocks change.
    for (int i = 0; i < 2; ++i) {
        const int64_t guess = std::clamp<int64_t>(local - offset, 0, UINT32_MAX);
        offset = localTime_.OffsetSecondsAt(static_cast<uint32_t>(guess));
    }
    return local - offset;
}

DayPoint& DayTally::At(int64_t day) {
    DayPoint& point = days_[day];
    point.day = day;
    return point;
}

void DayTally::MarkUnknown(int64_t firstDay, int64_t lastDay) {
    for (int64_t day = firstDay; day <= lastDay; ++day) At(day).unknown = true;
}

void DayTally::Add(const TVantorData& record, TDateTime newerStart) {
    const bool booted = IsTimeSet(record.BootTime);
    const bool shutDown = IsTimeSet(record.ShutdownTime);
    if (!booted) {
        // Without a boot the session's start is not known: its end's day ran for an unknown time.
        if (shutDown) {
            const int64_t day = DayOf(LocalSeconds(record.ShutdownTime));
            MarkUnknown(day, day);
        }
        return;
    }
    const int64_t bootLocal = LocalSeconds(record.BootTime);
    const int64_t bootDay = DayOf(bootLocal);
    if (!shutDown || ClockSetBack(record)) {
        // It ran until some moment before the next session started, or for a time the set-back
        // clock hides.
        const int64_t until = shutDown || !IsTimeSet(newerStart)
                                  ? bootLocal
                                  : std::max(bootLocal, LocalSeconds(newerStart) - 1);
        MarkUnknown(bootDay, DayOf(until));
        return;
    }
    // Each part from the UTC instants, so that the parts add up to RunSeconds exactly.
    int64_t from = bootLocal - record.BootOffsetSeconds;
    const int64_t end = from + record.RunSeconds;
    int32_t offset = record.BootOffsetSeconds;
    At(bootDay);
    for (int64_t day = bootDay; from < end; ++day) {
        // A zone rule that does not move forward still ends the day a second later.
        const int64_t midnight = std::max(from + 1, MidnightUtc(day + 1, offset));
        const int64_t until = std::min(end, midnight);
        At(day).seconds += until - from;
        from = until;
        offset = static_cast<int32_t>((day + 1) * kDaySeconds - midnight);
    }
}

std::vector<DayPoint> DayTally::Days() const {
    std::vector<DayPoint> out;
    if (days_.empty()) return out;
    const int64_t first = days_.begin()->first, last = days_.rbegin()->first;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    auto known = days_.begin();
    for (int64_t day = first; day <= last; ++day) {
        if (known != days_.end() && known->first == day) {
            out.push_back(known->second);
            ++known;
        } else {
            out.push_back(DayPoint{day, 0, false});
        }
    }
    return out;
}

std::vector<DayPoint> DayPoints(const TSessionList& history, LocalTimeRule localTime) {
    DayTally tally(localTime);
    TDateTime newerStart = 0;
    for (const TVantorData& record : history) {
        tally.Add(record, newerStart);
        newerStart = SpanDate(record);
    }
    return tally.Days();
}

std::vector<DayPoint> GroupDays(const std::vector<DayPoint>& days, ChartPeriod period) {
    if (period == ChartPeriod::Day) return days;
    std::vector<DayPoint> out;
    for (const DayPoint& d : days) {
        const int64_t start = PeriodStart(d.day, period);
        if (out.empty() || out.back().day != start) out.push_back(DayPoint{start, 0, false});
        out.back().seconds += d.seconds;
        out.back().unknown = out.back().unknown || d.unknown;
    }
    return out;
}

std::string PeriodLabel(int64_t day, ChartPeriod period) {
    const CivilDate date = CivilFromDays(day);
    char text[24];
    if (period == ChartPeriod::Month) {
        std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    }
    return text;
}

std::vector<ChartPoint> PeriodChartPoints(const std::vector<DayPoint>& days, ChartPeriod period,
                                          const VantorTexts& texts) {
    std::vector<ChartPoint> points;
    const std::vector<DayPoint> grouped = GroupDays(days, period);
    points.reserve(grouped.size());
    for (const DayPoint& d : grouped) {
        ChartPoint& point = points.emplace_back();
        point.hours = static_cast<double>(d.seconds) / 3600.0;
        point.label = PeriodLabel(d.day, period);
        point.unknown = d.unknown;
        point.tip = point.label + ' ';
        if (period == ChartPeriod::Week) point.tip += texts.FWeekFrom + ' ';
        if (d.unknown && d.seconds == 0) {
            point.tip += texts.FUnknownRunTime;
            continue;
        }
        point.tip += HoursMinutesText(d.seconds, texts.suffixes.hour, texts.suffixes.minute);
        if (d.unknown) point.tip += texts.FPartlyUnknownRunTime;
    }
    return points;
}
