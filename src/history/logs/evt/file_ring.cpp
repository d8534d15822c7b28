/*
 * Reads bytes of the circular area through the cache in at most two parts: up to the wrap, then on
 * from its start.
 */
#include "history/logs/evt/file_ring.h"

bool FileRing::Read(uint64_t at, std::span<uint8_t> out, ReadProblem& problem) {
    const std::size_t first = static_cast<std::size_t>(std::min<uint64_t>(out.size(), end_ - at));
    if (cache_.Read(at, out.first(first)) &&
        (first == out.size() || cache_.Read(start_, out.subspan(first)))) {
        return true;
    }
    problem = {ProblemCode::EvtCannotReadBytes, {out.size(), at}};
    return false;
}
