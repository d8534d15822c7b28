#pragma once

#include <cstdint>

/// How the UTC stamps of log records become local times: every record shifted by one fixed
/// offset, or each by this computer's zone rules at its own instant, so that records from summer
/// and from winter both read as the clock on the wall read then.
class LocalTimeRule {
  public:
    /// Every stamp shifted by minutes, as --offset gives them (kept within ±68 years).
    static LocalTimeRule Fixed(int32_t minutes);
    /// This computer's time zone as it is set now (TZ on POSIX): each stamp by the offset in
    /// force at that instant, daylight saving included.
    static LocalTimeRule ThisComputer();

    /// Seconds to add to a UTC stamp for the local time of that instant; 0 where the zone's
    /// rules cannot say. Remembers the span around the last answer that has the same offset, so
    /// a log read in either direction asks the zone at most about once an hour of the log.
    int32_t OffsetSecondsAt(uint32_t stamp);

  private:
    LocalTimeRule(bool zone, int32_t offsetSeconds) : zone_(zone), offset_(offsetSeconds) {}
    int32_t Reach(int64_t stamp);

    bool zone_;
    int32_t offset_;             ///< the fixed offset, or the zone's offset from from_ to to_
    int64_t from_ = 1, to_ = 0;  ///< the stamps known to have offset_; none while from_ > to_
};

/// The zone lookups of ThisComputer, one implementation per operating system.
namespace local_time_platform {
/// Reads the computer's time-zone settings as they are now, for ZoneOffsetAt.
void ReadZoneSettings();
/// The zone's offset from UTC in seconds at a UTC instant (seconds since 1970); false when the
/// platform cannot convert it.
bool ZoneOffsetAt(int64_t utcSeconds, int32_t& offsetSeconds);
}  // namespace local_time_platform
