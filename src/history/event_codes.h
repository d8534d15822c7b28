#pragma once

#include <cstdint>

/// The event codes the pairing rules read: the low 16 bits of an event identifier, which every
/// reader gives its records as, whatever the kind of log.
inline constexpr uint16_t kBootEvent = 6005;            ///< the event log started: a boot
inline constexpr uint16_t kShutdownEvent = 6006;        ///< the event log stopped: a clean shutdown
inline constexpr uint16_t kServiceControlEvent = 7035;  ///< a service control, with its user

/// The account name of a record without a user, or whose user cannot be named.
inline constexpr char kNoAccountName[] = "N/A";
