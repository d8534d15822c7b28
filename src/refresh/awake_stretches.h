#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "history/session_history.h"

/// A span of a session's run time by the clock: from a UTC second, for so many seconds.
struct AwakeStretch {
    int64_t from = 0;
    int64_t seconds = 0;
    /// The local offset at its start and at its end where the record gives it (at its boot and
    /// its end); nothing at a change of the clock.
    std::optional<int32_t> fromOffset, endOffset;
};

/// The stretches of a session with both times, in the order of the clock: the whole span from
/// its boot to its end where its clock was never changed; else the stretches ClockChanges
/// tells (its times rounded to the second), at most three, those of no length left out. The
/// middle one stands for every stretch between the oldest change and the newest, its total
/// laid from the oldest change's new time. A boot stamped at most a minute after the oldest
/// change's new time was stamped after that change, though the log wrote the change later:
/// then nothing runs from the boot to the old time, and the stretch after a single change
/// starts at the boot.
struct AwakeStretches {
    std::array<AwakeStretch, 3> parts;
    std::size_t count = 0;

    const AwakeStretch* begin() const { return parts.data(); }
    const AwakeStretch* end() const { return parts.data() + count; }
    /// The seconds of them all: the session's run time.
    int64_t Seconds() const;
};
AwakeStretches SessionStretches(const TVantorData& record);

/// How far the changes moved the clock in all, in whole seconds to the nearest, forward
/// positive.
int64_t ClockShiftSeconds(const ClockChanges& clock);

/// Cuts each account's stretches of a completed record (RunSeconds written) to its
/// SessionStretches, so that an account's time never exceeds the session's awake time: a change
/// of the clock or a clock set back hides time from both alike. A record without both times
/// keeps its stretches as the scan gave them.
void KeepSignInsAwake(TVantorData& record);
