#pragma once

#include <cstdint>
#include <string>
#include <utility>

/// One thing a login log records, as both logs can hold it.
struct LoginLogEntry {
    enum Kind { Boot, Shutdown, Login, Logout } kind;
    uint32_t time;
    std::string user = {};      ///< a login's account; empty for none
    std::string terminal = {};  ///< a login's or a logout's terminal
    std::string host = {};      ///< a login's remote host; empty at the computer
};

inline LoginLogEntry BootAt(uint32_t time) { return {LoginLogEntry::Boot, time}; }
inline LoginLogEntry ShutdownAt(uint32_t time) { return {LoginLogEntry::Shutdown, time}; }
inline LoginLogEntry LoginAt(uint32_t time, std::string user, std::string terminal,
                             std::string host = {}) {
    return {LoginLogEntry::Login, time, std::move(user), std::move(terminal), std::move(host)};
}
/// The logout of the newest login on terminal.
inline LoginLogEntry LogoutAt(uint32_t time, std::string terminal) {
    return {LoginLogEntry::Logout, time, {}, std::move(terminal)};
}
