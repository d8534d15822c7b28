#pragma once

#include <cstdint>
#include <istream>
#include <string>

/// The computer the newest record of a saved .evtx names (System/Computer), found without
/// reading the whole log: the chunk headers are walked, the chunk the whole read would hold the
/// newest records in is checked in full and only its records are decoded. Chunks are weighed as
/// EvtxFileSource weighs them: those its checks refuse and those that repeat the records of a
/// sound chunk before them are passed over, and the newest is the one whose records are
/// numbered highest, wherever it lies in a log that has wrapped. Its newest record that decodes
/// and names a computer answers; when none does, the next older chunk. Empty when no record
/// names one. file is size bytes long; its position is left anywhere.
std::string EvtxNewestComputer(std::istream& file, uint64_t size);
