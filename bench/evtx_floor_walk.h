#pragma once

#include <cstdint>
#include <string>

/// What a walk of a .evtx's chunks found.
struct EvtxFloorWalk {
    uint64_t chunks = 0, records = 0;
    uint64_t sound = 0;  ///< checksums that hold, when they were taken
    bool read = false;   ///< false when the file's header could not be read
};

/// What any reader of the .evtx at path must do at the least: reads every chunk and walks its
/// header and its records' headers; with checksums, also takes zlib's CRC-32 of the file
/// header, of each chunk's header and of each chunk's records, as a reader that checks the file
/// must.
EvtxFloorWalk WalkEvtxFloor(const std::string& path, bool checksums);
