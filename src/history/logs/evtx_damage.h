#pragma once

#include <optional>
#include <string>

/// Why a .evtx that libevtx found damaged is damaged, from its own structure: the file
/// header's checksum, whether the file holds the chunks its header counts, and each whole
/// chunk's signature and two checksums (header, records), the first fault found. A general
/// word when none of these shows the fault, or the file cannot be read again.
std::string DescribeEvtxDamage(const std::string& path);

/// Where a .evtx holds a record that libevtx 20181227 cannot be given safely, and why; nothing
/// when it holds none. That libevtx multiplies a template's count of values by 4 in 32 bits
/// before it checks them against the chunk, so a count of 2^30 or more passes and sends it
/// reading far past the chunk while it allocates a value for each (gigabytes within seconds);
/// and it follows values that hold binary XML into each other without limit. So every record
/// of every whole chunk, allocated or left in free space (any record signature from the
/// chunk's 512-byte header on), is walked to its template instances as libevtx reads them,
/// through values of binary XML down to a depth of kMaxValueNesting.
std::optional<std::string> FindUnsafeEvtxRecord(const std::string& path);

inline constexpr int kMaxValueNesting = 32;
