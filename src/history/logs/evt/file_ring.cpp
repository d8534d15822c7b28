#include "history/logs/evt/file_ring.h"

#include "shared/hex_text.h"

namespace {

// Apart from Read, so that the text it builds does not weigh on every read.
bool Failed(uint64_t at, std::size_t size, std::string& problem) {
    problem = "cannot read " + std::to_string(size) + " bytes at offset " + Hex(at);
    return false;
}

}  // namespace

bool FileRing::Read(uint64_t at, std::span<uint8_t> out, std::string& problem) {
    const std::size_t first = static_cast<std::size_t>(std::min<uint64_t>(out.size(), end_ - at));
    if (cache_.Read(at, out.first(first)) &&
        (first == out.size() || cache_.Read(start_, out.subspan(first)))) {
        return true;
    }
    return Failed(at, out.size(), problem);
}
