#pragma once

#include <cstddef>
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

/// A chunk of records firstId on, records of them: EventLog 6005 events of one template whose
/// EventData holds elements Data elements, each given value 0, a string array of nuls NULs
/// (each NUL ends a string of its own). The first record defines the template; the others use
/// it from the chunk's cache. Throws std::length_error when they do not fit one chunk.
std::vector<uint8_t> StringArrayBomb(int elements, std::size_t nuls, int records = 1,
                                     uint64_t firstId = 1);

/// A chunk of record 1, which defines a template of elements Data elements, each given a string
/// array of nuls NULs, and record 2, an EventLog 6005 whose EventData takes its value 0 uses
/// times: a value of binary XML that instantiates the cached template with such an array.
std::vector<uint8_t> FanOutBomb(int uses, int elements, std::size_t nuls);

/// Chunks of StringArrayBomb(elements, nuls, records), their records numbered on from 1.
std::vector<std::vector<uint8_t>> StringArrayBombs(int chunks, int elements, std::size_t nuls,
                                                   int records = 1);

/// A chunk of record 1, a plain EventLog 6005 followed by words that read as the headers of
/// template definitions 59,904 bytes long four bytes apart, and records 2 to 10, each an
/// instance of the next of them: together more than a chunk's templates may take.
std::vector<uint8_t> OverlappingTemplates();

/// A chunk of records 1 to records, each an instance of one template, defined in the first, of
/// elements elements one after another (all of one name written once) and nothing the rules
/// read: steps that hold nothing.
std::vector<uint8_t> ManySteps(int records, int elements);
