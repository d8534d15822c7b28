#include "refresh/awake_stretches.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "history/time/date_time.h"
#include "history/time/utc_date_time.h"

namespace {

constexpr int64_t kBootAfterChangeSeconds = 60;

/// Whole seconds of a tick count, to the nearest.
int64_t RoundedSeconds(int64_t ticks) {
    const int64_t half = kTicksPerSecond / 2;
    const int64_t shifted = ticks > INT64_MAX - half ? INT64_MAX : ticks + half;
    return shifted / kTicksPerSecond - (shifted % kTicksPerSecond < 0);
}

// No stretch is longer than the records' 32-bit seconds can span.
int64_t Length(int64_t from, int64_t to) {
    return from < to ? std::min<int64_t>(to - from, UINT32_MAX) : 0;
}

}  // namespace

int64_t ClockShiftSeconds(const ClockChanges& clock) { return RoundedSeconds(clock.shift); }

int64_t AwakeStretches::Seconds() const {
    int64_t seconds = 0;
    for (const AwakeStretch& part : *this) seconds += part.seconds;
    return seconds;
}

AwakeStretches SessionStretches(const TVantorData& record) {
    AwakeStretches stretches;
    const int64_t boot = UnixSeconds(record.BootTime, record.BootOffsetSeconds);
    const int64_t end = UnixSeconds(record.ShutdownTime, record.ShutdownOffsetSeconds);
    const auto add = [&](AwakeStretch part) {
        if (part.seconds > 0) stretches.parts[stretches.count++] = part;
    };
    if (!record.Clock) {
        add({boot, Length(boot, end), record.BootOffsetSeconds, record.ShutdownOffsetSeconds});
        return stretches;
    }
    const ClockChanges& clock = *record.Clock;
    const int64_t firstOld = RoundedSeconds(clock.oldestOld);
    const int64_t firstNew = RoundedSeconds(clock.oldestNew);
    // The clock is set as the system starts, and the log may write that change after the boot's
    // record: a boot stamped within a minute after the first change's new time came after it.
    const bool bootAfterChange = boot >= firstNew && boot - firstNew <= kBootAfterChangeSeconds;
    if (!bootAfterChange)
        add({boot, Length(boot, firstOld), record.BootOffsetSeconds, std::nullopt});
    add({firstNew, Length(0, RoundedSeconds(clock.between)), std::nullopt, std::nullopt});
    int64_t lastNew = RoundedSeconds(clock.newestNew);
    if (bootAfterChange && clock.count == 1) lastNew = std::max(lastNew, boot);
    add({lastNew, Length(lastNew, end), std::nullopt, record.ShutdownOffsetSeconds});
    return stretches;
}

void KeepSignInsAwake(TVantorData& record) {
    if (!IsTimeSet(record.BootTime) || !IsTimeSet(record.ShutdownTime)) return;
    const AwakeStretches awake = SessionStretches(record);
    for (AccountSignIns& account : record.SignIns) {
        std::vector<SignedInStretch> kept;
        for (const SignedInStretch& s : account.stretches) {
            for (const AwakeStretch& part : awake) {
                const int64_t from = std::max<int64_t>(s.from, part.from);
                const int64_t to = std::min<int64_t>(s.to, part.from + part.seconds);
                if (from < to) {
                    kept.push_back({static_cast<uint32_t>(from), static_cast<uint32_t>(to)});
                }
            }
        }
        // The parts follow the clock, which a change can send back: oldest first again.
        std::sort(kept.begin(), kept.end(), [](const SignedInStretch& a, const SignedInStretch& b) {
            return a.from < b.from;
        });
        account.stretches = std::move(kept);
    }
}
