#pragma once

#include <cstdint>
#include <istream>
#include <string>

/// Why the .evtx open in file (size bytes long), which libevtx found damaged, is damaged, from
/// its own structure: the file
/// header's checksum, whether the file holds the chunks its header counts, and each whole
/// chunk's signature and two checksums (header, records), the first fault found. Never empty:
/// a general word when none of these shows the fault, or the file cannot be read again.
std::string DescribeEvtxDamage(std::istream& file, uint64_t size);
