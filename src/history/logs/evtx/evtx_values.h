#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

/// Appends the substitution value bytes of the given type as an event's XML writes it: UTF-16
/// and ANSI strings as UTF-8 (to their first NUL), integers in decimal, hex integers as "0x" and
/// lower-case digits, booleans as "true" or "false", binary as upper-case hex digits, GUIDs in
/// braces, FILETIME as "YYYY-MM-DDThh:mm:ss.fffffffffZ" and SYSTEMTIME as
/// "YYYY-MM-DDThh:mm:ss.fffZ", both in UTC, SIDs as "S-1-...". False, appending nothing, for a type
/// it does not write (floating point, arrays, handles) or bytes of the wrong size for their type.
bool AppendEvtxValueText(std::string& out, uint8_t type, std::span<const uint8_t> bytes);

/// Seconds since 1970-01-01 UTC of a FILETIME (whole seconds, rounded down).
int64_t EvtxFileTimeSeconds(uint64_t fileTime);
