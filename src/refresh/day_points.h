#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"
#include "history/time/local_time_rule.h"
#include "refresh/chart_points.h"
#include "refresh/vantor_texts.h"

/// The awake time of one calendar day (or week, or month) of local time.
struct DayPoint {
    int64_t day = 0;      ///< its first day, in days since 1970-01-01
    int64_t seconds = 0;  ///< run seconds that fell on it
    /// A session whose run time is not known (no known end, or a clock set back) touches it, so
    /// it ran for longer than seconds tells.
    bool unknown = false;
};

/// What one bar of the per-period chart stands for.
enum class ChartPeriod { Day, Week, Month };

/// Splits completed sessions at local midnight, in any order. A session's part of each day is
/// taken between the UTC instants of its boot, of the midnights the zone rule gives and of its
/// end, so that a day of 23 or 25 hours gets what the clock on the wall showed, and the parts
/// of a session add up to its RunSeconds. Sleep and hibernation end a session, so they count
/// for nothing; a session whose clock was changed counts its SessionStretches, each on the days
/// its clock showed, so that a jump of the clock fills no day. Each session costs the same however
/// many days it spans: the whole days between its first and its last are counted as a range, and
/// spelled out only once, by Days().
class DayTally {
  public:
    explicit DayTally(LocalTimeRule localTime) : localTime_(localTime) {}

    /// Adds a completed record (RunSeconds written). newerStart is where the next newer session
    /// starts (its boot, or its shutdown without one), 0 for the newest: a session that ended
    /// with no known end marks every day from its boot to then as unknown.
    void Add(const TVantorData& record, TDateTime newerStart);

    /// Adds the seconds from UTC from to end (from <= end) to the days they fall on, at the
    /// offsets the zone rule gives: a stretch of time that is not a session's, such as one
    /// account's signed-in time.
    void AddStretch(int64_t from, int64_t end);

    /// Marks the local days from UTC from to to (from <= to) as of unknown length.
    void AddUnknown(int64_t from, int64_t to);

    /// Every day from the first to the last touched, oldest first; a day of no use is 0.
    std::vector<DayPoint> Days();

  private:
    /// A day of the tally, with what is known of the midnight that ends it.
    struct TalliedDay {
        DayPoint point;
        /// An offset the zone gives at that midnight minus it, once looked up: the midnight is
        /// then found again without asking the zone.
        std::optional<int32_t> settledEnd;
    };

    /// The UTC second at which local day `day` begins. settled, where given, is what is known
    /// of that midnight: used when it matches nearOffset, and filled in once looked up.
    int64_t MidnightUtc(int64_t day, int32_t nearOffset, std::optional<int32_t>* settled = nullptr);
    /// The zone rule's offset at a UTC second, held within the records' range.
    int32_t OffsetAt(int64_t utc);
    /// Adds the seconds from UTC from to end (from <= end), the local offsets at its two ends
    /// given, to the days they fall on.
    void AddSpan(int64_t from, int32_t fromOffset, int64_t end, int32_t endOffset);
    /// Adds one to the count of days firstDay to lastDay (firstDay <= lastDay) in ranges.
    static void AddRange(std::map<int64_t, int64_t>& ranges, int64_t firstDay, int64_t lastDay);
    TalliedDay& At(int64_t day);

    LocalTimeRule localTime_;
    std::map<int64_t, TalliedDay> days_;  ///< the first and the last day of each session
    /// How many sessions run through each whole day, and how many of unknown length touch it:
    /// +1 at a range's first day, -1 after its last.
    std::map<int64_t, int64_t> wholeDays_, unknownDays_;
};

/// The days of a completed history (newest first, as the list holds it).
std::vector<DayPoint> DayPoints(const TSessionList& history, LocalTimeRule localTime);

/// The days summed by period, oldest first: a week runs from Monday, a month from its 1st; the
/// first and the last period may hold fewer days. Day gives the days as they are.
std::vector<DayPoint> GroupDays(const std::vector<DayPoint>& days, ChartPeriod period);

/// The first day of the period that holds day: its Monday, its 1st, or day itself.
int64_t PeriodStart(int64_t day, ChartPeriod period);

/// "yyyy-MM-dd" of a day; a week by its Monday; a month "yyyy-MM".
std::string PeriodLabel(int64_t day, ChartPeriod period);

/// The bars of the per-period chart: label, hours, unknown, and the tip naming the date (a week
/// as "2024-03-04 起一周") and the time in 时/分 (code page 936).
std::vector<ChartPoint> PeriodChartPoints(const std::vector<DayPoint>& days, ChartPeriod period,
                                          const VantorTexts& texts);
