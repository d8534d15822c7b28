#pragma once

#include <cstdint>
#include <cstdio>

/// A new empty file for reading and writing in binary, for this process alone and gone once
/// closed: on POSIX in $TMPDIR (or /tmp) and without a name from the start, on Windows in the
/// user's temporary folder. nullptr, errno set, when none can be made.
std::FILE* OpenTemporaryFile();

/// Moves file to offset bytes from its start, offsets beyond 2 GiB included; false on failure.
bool SeekTemporaryFile(std::FILE* file, uint64_t offset);
