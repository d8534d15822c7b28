#pragma once

#include <cstdint>
#include <istream>
#include <string>

/// True when the .evtx open in file (size bytes long, read from its start) holds no record that
/// libevtx 20181227 cannot be given safely; false with problem set to where such a record is and
/// why.
/// That libevtx multiplies a template's count of values by 4 in 32 bits before it checks them
/// against the chunk, so a count of 2^30 or more passes and sends it reading far past the chunk
/// while it allocates a value for each (gigabytes within seconds); and it follows values that
/// hold binary XML into each other without limit. So every record of every whole chunk,
/// allocated or left in free space (any record signature from the chunk's 512-byte header on),
/// is walked to its template instances as libevtx reads them, through values of binary XML
/// down to a depth of kMaxValueNesting.
bool EvtxRecordsAreSafe(std::istream& file, uint64_t size, std::string& problem);

inline constexpr int kMaxValueNesting = 32;
