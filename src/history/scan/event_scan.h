#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "history/logs/event_source.h"
#include "history/session_history.h"
#include "history/time/local_time_rule.h"

/// How a scan ended.
struct ScanOutcome {
    bool opened = false;    ///< false when the log could not be opened
    bool complete = false;  ///< true when the log was read to its end
    ReadProblems problem;   ///< the source's word on why it could not open or stopped early
    /// The UTC stamp of the first record read, the log's newest, whether it counts or not;
    /// nothing when no record was read. A saved log ends there.
    std::optional<uint32_t> newestStamp;
    /// A word on a log read to its end, empty when there is none: what its reader skipped, or
    /// why it gives no session (OtherChannel, OnlyLogins, NoSessionRecords, NoRecords).
    ReadProblems remark;
    /// True when memory ran out while reading: problem is OutOfMemory, history is left empty and
    /// complete false.
    bool outOfMemory = false;
};

/// Empties history and rebuilds it from source, newest record first: each record that counts
/// (event_rules.h) writes a boot time, an end (its time and kind), why it ended, a user or a
/// change of the clock (its Clock) into the oldest session so far or into a new one behind it. A
/// transition into sleep or hibernation and back is one end and one start, from whichever of its
/// records the log holds. Boot and shutdown times are local by the offset localTime gives for their
/// UTC stamp, kept beside them. End stays Unknown where the log tells nothing of it, and is never
/// Running. Each session's SignIns hold its accounts' signed-in stretches (SignInLedger), within
/// its boot and end. RunSeconds and Status are left 0 and empty; a session keeps its 64 oldest
/// users. A scan whose source is cancelled (EventSource::SetCancel) stops before the next record,
/// incomplete. opened, where given, is called once the log has opened, before its first record is
/// read. Running out of memory (std::bad_alloc) anywhere in opening, reading or pairing ends the
/// scan with outOfMemory set.
ScanOutcome ScanEventLog(EventSource& source, LocalTimeRule localTime, TSessionList& history,
                         const std::function<void()>& opened = {});
