#pragma once

#include <cstdint>
#include <vector>

#include "support/evtx_writer.h"

// Made-up .evtx contents that the hostile-file tests and the fuzz seeds share.

/// Three chunks of records 1 to 9, three to a chunk: EventLog 6005 and 6006 by turns.
std::vector<std::vector<uint8_t>> ThreeChunks();

/// The binary XML of a record of plain elements (no template): an EventLog 6005 numbered id,
/// with depth elements nested inside its EventData.
void PlainEvent(EvtxBinaryXmlWriter& xml, uint64_t id, int depth = 0);

/// A chunk of records 1 and 3, plain, around record 2: a template instance whose template uses
/// its value 0 (binary XML) uses times over, inside wrapped elements, the value holding an
/// instance of the same template, levels deep.
std::vector<uint8_t> NestedValues(int uses, int levels, int wrapped = 0);
