#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "history/logs/evt/block_cache.h"
#include "history/logs/read_problem.h"
#include "shared/little_endian.h"

/// A circular area of a file: offsets run from start up to end, and reading on past end
/// continues at start. A file cut short of end holds the area only up to held. Offsets given
/// are in the area, and counts of bytes at most Size().
class FileRing {
  public:
    FileRing(BlockCache cache, uint64_t start, uint64_t end, uint64_t held)
        : cache_(std::move(cache)), start_(start), end_(end), held_(held) {}

    uint64_t Size() const { return end_ - start_; }
    uint64_t End() const { return end_; }
    uint64_t HeldEnd() const { return held_; }
    bool Contains(uint64_t offset) const { return offset >= start_ && offset < end_; }
    /// Whether the file holds the n bytes from at, across the wrap.
    bool Holds(uint64_t at, uint64_t n) const {
        const uint64_t first = std::min(n, end_ - at);
        return at + first <= held_ && start_ + (n - first) <= held_;
    }

    /// The offset n bytes before at, and after at.
    uint64_t Back(uint64_t at, uint64_t n) const {
        return at - start_ >= n ? at - n : at + Size() - n;
    }
    uint64_t Ahead(uint64_t at, uint64_t n) const {
        const uint64_t rest = end_ - at;
        return n < rest ? at + n : start_ + (n - rest);
    }
    /// Bytes from from forward to to.
    uint64_t Distance(uint64_t from, uint64_t to) const {
        return to >= from ? to - from : to + Size() - from;
    }

    /// Copies out.size() bytes starting at at, across the wrap. False on a read error, with
    /// problem EvtCannotReadBytes of out.size() bytes at at.
    bool Read(uint64_t at, std::span<uint8_t> out, ReadProblem& problem);
    /// The spare.size() bytes at at: in place where they lie in one block, else copied into
    /// spare. Nothing on a read error, with problem set as Read sets it.
    const uint8_t* View(uint64_t at, std::span<uint8_t> spare, ReadProblem& problem) {
        if (spare.size() <= end_ - at) {
            if (const uint8_t* held = cache_.InPlace(at, spare.size())) return held;
        }
        return Read(at, spare, problem) ? spare.data() : nullptr;
    }
    std::optional<uint32_t> Le32(uint64_t at, ReadProblem& problem) {
        std::array<uint8_t, 4> bytes;
        const uint8_t* held = View(at, bytes, problem);
        if (held == nullptr) return std::nullopt;
        return ReadLe32(held);
    }

  private:
    BlockCache cache_;
    uint64_t start_;
    uint64_t end_;
    uint64_t held_;
};
