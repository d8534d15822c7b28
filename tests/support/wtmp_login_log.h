/*
 * Turns a list of login log entries, oldest first, into wtmp records in the same order and writes
 * them to a file in one call.
 */
#pragma once

#include <string>
#include <vector>

#include "support/login_log_entry.h"
#include "support/wtmp_writer.h"

/// A login log as the system writes it: a run-level change after each boot.
struct WtmpLog {
    static constexpr const char* kKind = "wtmp";
    static void Write(const std::string& path, const std::vector<LoginLogEntry>& oldestFirst) {
        std::vector<WtmpEntry> entries;
        for (const LoginLogEntry& e : oldestFirst) {
            switch (e.kind) {
                case LoginLogEntry::Boot:
                    // One Boot entry gives two records with the same time, so the file can hold
                    // more records than the list has entries.
                    entries.push_back(BootEntry(e.time));
                    entries.push_back(RunLevelEntry(e.time, '5'));
                    break;
                case LoginLogEntry::Shutdown:
                    entries.push_back(ShutdownEntry(e.time));
                    break;
                case LoginLogEntry::Login:
                    entries.push_back(LoginEntry(e.user, e.terminal, e.time));
                    // LoginEntry takes no host, so it is set on the record just added.
                    entries.back().host = e.host;
                    break;
                case LoginLogEntry::Logout:
                    // Only the terminal ties a logout to its login; the entry's user is not passed
                    // on.
                    entries.push_back(LogoutEntry(e.terminal, e.time));
                    break;
            }
        }
        WriteWtmp(path, entries);
    }
};
