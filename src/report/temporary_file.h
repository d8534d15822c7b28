#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// A new empty file for reading and writing in binary, for this process alone and gone once
/// closed: on POSIX in $TMPDIR (or /tmp) and without a name from the start, on Windows in the
/// user's temporary folder. nullptr, errno set, when none can be made.
std::FILE* OpenTemporaryFile();

/// A new empty file for reading and writing in binary that a reader can open by its name, which
/// is put in path as NativePath takes it: in the same folder as OpenTemporaryFile's. It stays
/// until removed. nullptr, errno set, when none can be made.
std::FILE* OpenNamedTemporaryFile(std::string& path);

/// Moves file to offset bytes from its start, offsets beyond 2 GiB included; false on failure.
bool SeekTemporaryFile(std::FILE* file, uint64_t offset);
