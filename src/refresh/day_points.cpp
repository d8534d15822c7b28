/*
 * Spreads run time over calendar days and turns the days into chart bars. DayTally takes sessions
 * or stretches, keeps the seconds of partly covered days by day, and notes wholly covered or
 * unknown days as ranges, so that a long span needs no entry for each day. Days() then walks from
 * the first day to the last and merges the three. GroupDays adds the days up into weeks or months,
 * and PeriodChartPoints labels them.
 */
#include "refresh/day_points.h"

#include <algorithm>
#include <cmath>

#include "history/time/civil_date.h"
#include "history/time/date_time.h"
#include "refresh/awake_stretches.h"
#include "refresh/hours_minutes_text.h"
#include "refresh/session_rows.h"
#include "refresh/summary_figures.h"

namespace {

constexpr int64_t kDaySeconds = 86400;
// Rounds down where plain division rounds toward zero, so that a second before 1970 falls on the
// day before: FloorDiv(-1, 86400) is 0 - 1 = -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t DayOf(int64_t localSeconds) { return FloorDiv(localSeconds, kDaySeconds); }

}  // namespace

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

// Finds the UTC second at which a local day starts, from an offset likely to hold near it. Day 1
// with 28800 guesses 86400 - 28800 = 57600; if the zone gives 28800 there as well, that is the
// answer, and settled keeps the offset so that a later call with the same nearOffset needs no
// lookup.
int64_t DayTally::MidnightUtc(int64_t day, int32_t nearOffset, std::optional<int32_t>* settled) {
    const int64_t local = day * kDaySeconds;
    if (settled && *settled == nearOffset) return local - nearOffset;
    int32_t offset = nearOffset, guessed = nearOffset;
    // Twice: the offset in force at the first guess can differ from the one at midnight itself
    // only on a day the clocks change.
    for (int i = 0; i < 2; ++i) {
        guessed = offset;
        const int64_t guess = std::clamp<int64_t>(local - offset, 0, UINT32_MAX);
        offset = localTime_.OffsetSecondsAt(static_cast<uint32_t>(guess));
    }
    // The zone gives this offset at local minus it, so both lookups from there land here again.
    if (settled && offset == guessed) *settled = offset;
    return local - offset;
}

DayTally::TalliedDay& DayTally::At(int64_t day) {
    TalliedDay& tallied = days_[day];
    tallied.point.day = day;
    return tallied;
}

// Marks only the edges of a range: days 3 to 5 put +1 on 3 and -1 on 6. The running sum in Days()
// is then the number of ranges over a day, overlaps included.
void DayTally::AddRange(std::map<int64_t, int64_t>& ranges, int64_t firstDay, int64_t lastDay) {
    ++ranges[firstDay];
    --ranges[lastDay + 1];
}

void DayTally::Add(const TVantorData& record, TDateTime newerStart) {
    const bool booted = IsTimeSet(record.BootTime);
    const bool shutDown = IsTimeSet(record.ShutdownTime);
    if (!booted) {
        // Without a boot the session's start is not known: its end's day ran for an unknown time.
        if (shutDown) {
            const int64_t day = DayOf(UnixSeconds(record.ShutdownTime, 0));
            AddRange(unknownDays_, day, day);
        }
        return;
    }
    const int64_t bootLocal = UnixSeconds(record.BootTime, 0);
    const int64_t bootDay = DayOf(bootLocal);
    // The second taken off below keeps a next session that starts at midnight from having its own
    // day marked unknown; the maximum keeps the range from ending before the boot.
    if (!shutDown || ClockSetBack(record)) {
        // It ran until some moment before the next session started, or for a time the set-back
        // clock hides.
        const int64_t until = shutDown || !IsTimeSet(newerStart)
                                  ? bootLocal
                                  : std::max(bootLocal, UnixSeconds(newerStart, 0) - 1);
        AddRange(unknownDays_, bootDay, DayOf(until));
        return;
    }
    if (record.Clock) {
        // The clock was changed: each stretch falls on the days its own clock showed.
        for (const AwakeStretch& part : SessionStretches(record)) {
            const int64_t end = part.from + part.seconds;
            AddSpan(part.from, part.fromOffset.value_or(OffsetAt(part.from)), end,
                    part.endOffset.value_or(OffsetAt(end)));
        }
        return;
    }
    // Each part from the UTC instants, so that the parts add up to RunSeconds exactly.
    const int64_t from = bootLocal - record.BootOffsetSeconds;
    AddSpan(from, record.BootOffsetSeconds, from + record.RunSeconds, record.ShutdownOffsetSeconds);
}

void DayTally::AddStretch(int64_t from, int64_t end) {
    AddSpan(from, OffsetAt(from), end, OffsetAt(end));
}

void DayTally::AddUnknown(int64_t from, int64_t to) {
    const int64_t firstDay = DayOf(from + OffsetAt(from));
    // An end that falls on an earlier local day than the start is raised to it, since AddRange
    // needs its days in order.
    AddRange(unknownDays_, firstDay, std::max(firstDay, DayOf(to + OffsetAt(to))));
}

int32_t DayTally::OffsetAt(int64_t utc) {
    return localTime_.OffsetSecondsAt(
        static_cast<uint32_t>(std::clamp<int64_t>(utc, 0, UINT32_MAX)));
}

// Splits a span of UTC seconds at local midnights. With both offsets and the zone at 0, 80000 to
// 200000 gives day 0 the 6400 seconds up to 86400 and day 2 the 27200 from 172800, while day 1
// goes into wholeDays_; its 86400 make up the full 120000.
void DayTally::AddSpan(int64_t from, int32_t fromOffset, int64_t end, int32_t endOffset) {
    const int64_t firstDay = DayOf(from + fromOffset);
    TalliedDay& first = At(firstDay);
    const int64_t firstMidnight = MidnightUtc(firstDay + 1, fromOffset, &first.settledEnd);
    if (end <= firstMidnight) {
        first.point.seconds += end - from;
        return;
    }
    // Offsets that disagree with the zone rule cannot move the last day before the first.
    const int64_t lastDay = std::max(firstDay + 1, DayOf(end + endOffset));
    const int64_t lastMidnight = std::clamp(MidnightUtc(lastDay, endOffset), firstMidnight, end);
    first.point.seconds += firstMidnight - from;
    At(lastDay).point.seconds += end - lastMidnight;
    if (lastDay > firstDay + 1) AddRange(wholeDays_, firstDay + 1, lastDay - 1);
}

std::vector<DayPoint> DayTally::Days() {
    std::vector<DayPoint> out;
    int64_t first = INT64_MAX, last = INT64_MIN;
    if (!days_.empty()) {
        first = days_.begin()->first;
        last = days_.rbegin()->first;
    }
    for (const auto* ranges : {&wholeDays_, &unknownDays_}) {
        if (ranges->empty()) continue;
        first = std::min(first, ranges->begin()->first);
        // A range's closing key is the day after it, hence the 1 taken off. With nothing tallied,
        // first stays above last and the result is empty.
        last = std::max(last, ranges->rbegin()->first - 1);
    }
    if (first > last) return out;
    out.reserve(static_cast<std::size_t>(last - first + 1));
    auto part = days_.begin();
    auto whole = wholeDays_.begin();
    auto unknown = unknownDays_.begin();
    int64_t through = 0, uncertain = 0;
    int64_t midnight = MidnightUtc(first, 0);
    for (int64_t day = first; day <= last; ++day) {
        DayPoint point{day, 0, false};
        std::optional<int32_t>* settled = nullptr;
        if (part != days_.end() && part->first == day) {
            point = part->second.point;
            settled = &(part++)->second.settledEnd;
        }
        if (whole != wholeDays_.end() && whole->first == day) through += (whole++)->second;
        if (unknown != unknownDays_.end() && unknown->first == day) {
            uncertain += (unknown++)->second;
        }
        // Local midnight less its UTC second is the offset in force as the day starts, a near
        // guess for the day's end: day 0 with midnight at -28800 gives 28800.
        const int64_t next =
            MidnightUtc(day + 1, static_cast<int32_t>(day * kDaySeconds - midnight), settled);
        // The distance between the two midnights is the day's true length, 82800 seconds when the
        // clocks go forward an hour, and it counts once for each span that covers the day.
        if (through > 0) point.seconds += through * (next - midnight);
        point.unknown = point.unknown || uncertain > 0;
        midnight = next;
        out.push_back(point);
    }
    return out;
}

// The history must run from newest to oldest: a record gets the date of the one before it in the
// list as the start of the next session.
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
        // Comparing with the last group is enough because the days come in ascending order;
        // unsorted days could open the same period twice.
        if (out.empty() || out.back().day != start) out.push_back(DayPoint{start, 0, false});
        out.back().seconds += d.seconds;
        out.back().unknown = out.back().unknown || d.unknown;
    }
    return out;
}

std::string PeriodLabel(int64_t day, ChartPeriod period) {
    // As "%04d-%02d-%02d" writes it (the sign inside the width), by hand: a report writes one
    // for every day of its log.
    const CivilDate date = CivilFromDays(day);
    std::string text;
    // A value of -5 in width 4 gives the sign and three places, -005. Digits are gathered from the
    // right and written in reverse, and 0 still fills its width.
    const auto digits = [&text](int64_t value, int width) {
        if (value < 0) {
            text += '-';
            value = -value;
            --width;
        }
        char place[20];
        int used = 0;
        for (; value > 0 || used < width; value /= 10) {
            place[used++] = static_cast<char>('0' + value % 10);
        }
        while (used > 0) text += place[--used];
    };
    digits(date.year, 4);
    text += '-';
    digits(date.month, 2);
    if (period != ChartPeriod::Month) {
        text += '-';
        digits(date.day, 2);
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
        // With no known second the tip gives the unknown text alone, since a time of 0 would read
        // as measured.
        if (d.unknown && d.seconds == 0) {
            point.tip += texts.FUnknownRunTime;
            continue;
        }
        point.tip += HoursMinutesText(d.seconds, texts.suffixes.hour, texts.suffixes.minute);
        if (d.unknown) point.tip += texts.FPartlyUnknownRunTime;
    }
    return points;
}
