#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// One entry of the systemd journal, in its export format's terms.
struct JournalEntry {
    uint32_t time = 0;   ///< __REALTIME_TIMESTAMP, in whole seconds
    std::string bootId;  ///< _BOOT_ID, 32 hex digits
    std::vector<std::pair<std::string, std::string>> fields;  ///< the rest, in order
};

/// The entries systemd writes: any message of a boot, systemd-logind's shutdown message and
/// its session start, by root (_UID 0) as journald stamps them.
JournalEntry PlainEntry(std::string bootId, uint32_t time, std::string message);
JournalEntry LogindShutdown(std::string bootId, uint32_t time);
JournalEntry LogindSessionStart(std::string bootId, uint32_t time, std::string user);
/// logind's end of the session of id (a start's SESSION_ID is "1" unless With sets another).
JournalEntry LogindSessionStop(std::string bootId, uint32_t time, std::string user, std::string id);
/// systemd-sleep's messages before the system sleeps (SLEEP=kind) and after it is back.
JournalEntry SleepStart(std::string bootId, uint32_t time, std::string kind);
JournalEntry SleepReturn(std::string bootId, uint32_t time, std::string kind);

/// The fields of entry, with value set where field is already there or added at the end.
JournalEntry With(JournalEntry entry, const std::string& field, std::string value);

/// Writes entries into directory/system.journal through systemd-journal-remote fed their
/// export format, as a journal copied from another computer would be. Throws
/// std::runtime_error when it fails.
void WriteJournal(const std::string& directory, const std::vector<JournalEntry>& entries);
