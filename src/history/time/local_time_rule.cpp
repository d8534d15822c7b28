#include "history/time/local_time_rule.h"

#include <algorithm>
#include <limits>

namespace {

// Zone rules never change the offset and change it back within an hour: the shortest time
// between two changes of any zone of the time-zone database since 1970 is about a week, and even
// a made-up TZ such as "XST-1XDT,J1/0,J365/25" leaves its daylight saving for a whole hour each
// New Year. So two instants at most an hour apart with the same offset have it all the way
// between, and between two that differ there is one change.
constexpr int64_t kStep = 3600;
constexpr int64_t kLastStamp = std::numeric_limits<uint32_t>::max();
constexpr int32_t kMaxMinutes = std::numeric_limits<int32_t>::max() / 60;

int32_t ZoneOffset(int64_t utcSeconds) {
    int32_t offset = 0;
    return local_time_platform::ZoneOffsetAt(utcSeconds, offset) ? offset : 0;
}

}  // namespace

LocalTimeRule LocalTimeRule::Fixed(int32_t minutes) {
    return LocalTimeRule(false, std::clamp(minutes, -kMaxMinutes, kMaxMinutes) * 60);
}

LocalTimeRule LocalTimeRule::ThisComputer() {
    local_time_platform::ReadZoneSettings();
    return LocalTimeRule(true, 0);
}

int32_t LocalTimeRule::OffsetSecondsAt(uint32_t stamp) {
    const int64_t s = stamp;
    if (!zone_ || (from_ <= s && s <= to_)) return offset_;
    if (from_ <= to_ && s >= from_ - kStep && s <= to_ + kStep) return Reach(s);
    offset_ = ZoneOffset(s);
    from_ = to_ = s;
    return offset_;
}

// Widens the span by a step towards s, which lies less than a step beyond one of its ends: one
// lookup there, and where the offset differs, a halving search for the second of the change.
int32_t LocalTimeRule::Reach(int64_t s) {
    const bool down = s < from_;
    const int64_t edge = down ? from_ : to_;
    const int64_t far =
        down ? std::max<int64_t>(edge - kStep, 0) : std::min(edge + kStep, kLastStamp);
    const int32_t farOffset = ZoneOffset(far);
    int64_t inside = far, outside = far;
    if (farOffset != offset_) {
        inside = edge;
        while (inside - outside > 1 || outside - inside > 1) {
            const int64_t middle = inside + (outside - inside) / 2;
            (ZoneOffset(middle) == offset_ ? inside : outside) = middle;
        }
    }
    (down ? from_ : to_) = inside;
    if (down ? s >= inside : s <= inside) return offset_;
    // Beyond the change: the span from there to far has far's offset.
    offset_ = farOffset;
    from_ = std::min(outside, far);
    to_ = std::max(outside, far);
    return offset_;
}
