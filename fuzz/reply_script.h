#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "support/scripted_event_log_api.h"

/// The fuzz input of the System log reader: a run of read replies, each 15 bytes (ok: 1,
/// error: 4, bytesRead: 4, bytesNeeded: 4, n: 2, all little-endian) followed by n bytes of
/// buffer content. A reply cut short ends the run.
std::deque<ScriptedEventLogApi::Reply> ParseReplies(std::span<const uint8_t> bytes);

/// The bytes ParseReplies reads back as replies; content is cut to 65535 bytes.
std::vector<uint8_t> EncodeReplies(std::span<const ScriptedEventLogApi::Reply> replies);
