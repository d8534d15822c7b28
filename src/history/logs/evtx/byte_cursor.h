#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "history/logs/read_problem.h"
#include "shared/little_endian.h"

/// Reads the little-endian fields of an on-disk structure one after another, each by its width,
/// from a place in bytes up to a bound. A read that does not fit reads nothing, gives zero and
/// leaves the cursor short: what was being read, where, how many bytes it needed and how many
/// were left. Once short, every later read is short too and the first shortfall is kept, so a
/// run of reads is checked once, after its last.
///
/// Offsets are those of bytes (a chunk's own offsets, for a chunk), so a shortfall names the
/// place in the structure the reader knows. Inline and without allocation: a read is a bound
/// check and a load.
class ByteCursor {
  public:
    struct Shortfall {
        ProblemCode what = ProblemCode::NotRecognised;  ///< the structure being read
        std::size_t offset = 0;                         ///< where the read began
        std::size_t need = 0;                           ///< the bytes it needed
        std::size_t have = 0;                           ///< the bytes left before the bound
    };

    /// bytes must outlive the cursor; at is where the first read begins and bound where the
    /// reads must end, both offsets into bytes (a bound past its end is its end).
    ByteCursor(std::span<const uint8_t> bytes, std::size_t at, std::size_t bound)
        : bytes_(bytes), at_(at), bound_(std::min(bound, bytes.size())) {}
    /// The whole of bytes, from its start.
    explicit ByteCursor(std::span<const uint8_t> bytes) : ByteCursor(bytes, 0, bytes.size()) {}

    /// Where the next read begins.
    std::size_t Offset() const { return at_; }
    /// The bytes left before the bound; none once short.
    std::size_t Left() const { return short_ || at_ > bound_ ? 0 : bound_ - at_; }
    /// True when a read of n bytes would fit.
    bool Has(std::size_t n) const { return Left() >= n; }
    /// True when a read did not fit.
    bool Short() const { return short_; }
    /// The first read that did not fit; meaningful once Short().
    const Shortfall& Failure() const { return failure_; }
    /// The first read that did not fit as a problem: its code what, its numbers the offset,
    /// the bytes needed and the bytes left.
    ReadProblem Problem() const {
        return {failure_.what, {failure_.offset, failure_.need, failure_.have}, {}, {}};
    }

    uint8_t U8(ProblemCode what) {
        const uint8_t* p = Take(1, what);
        return p != nullptr ? *p : 0;
    }
    uint16_t Le16(ProblemCode what) {
        const uint8_t* p = Take(2, what);
        return p != nullptr ? ReadLe16(p) : 0;
    }
    uint32_t Le32(ProblemCode what) {
        const uint8_t* p = Take(4, what);
        return p != nullptr ? ReadLe32(p) : 0;
    }
    uint64_t Le64(ProblemCode what) {
        const uint8_t* p = Take(8, what);
        return p != nullptr ? ReadLe64(p) : 0;
    }
    /// The next n bytes; empty when they do not fit.
    std::span<const uint8_t> Bytes(std::size_t n, ProblemCode what) {
        const uint8_t* p = Take(n, what);
        return p != nullptr ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
    }
    /// The next count UTF-16 units, as their bytes; empty when they do not fit.
    std::span<const uint8_t> Utf16(std::size_t count, ProblemCode what) {
        if (count > Left() / 2) {
            Fail(count > SIZE_MAX / 2 ? SIZE_MAX : 2 * count, what);
            return {};
        }
        return Bytes(2 * count, what);
    }
    /// Passes over n bytes that are not read.
    void Skip(std::size_t n, ProblemCode what) { Take(n, what); }
    /// Moves to offset of bytes for the next read; a read there past the bound is short.
    void Seek(std::size_t offset) { at_ = offset; }

  private:
    const uint8_t* Take(std::size_t n, ProblemCode what) {
        if (Left() < n) [[unlikely]] {
            Fail(n, what);
            return nullptr;
        }
        const uint8_t* p = bytes_.data() + at_;
        at_ += n;
        return p;
    }

    void Fail(std::size_t n, ProblemCode what) {
        if (short_) return;
        failure_ = {what, at_, n, Left()};
        short_ = true;
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_, bound_;
    bool short_ = false;
    Shortfall failure_;
};
