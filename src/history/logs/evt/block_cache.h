#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <utility>
#include <vector>

/// The bytes of a file of known size, fetched in aligned blocks of which a few are kept, the
/// one used least recently giving way.
class BlockCache {
  public:
    /// A few blocks cover a record's two ends and the wrap of a circular log. 64 KiB blocks
    /// stay in a core's cache while the kernel copies into them and the records are parsed,
    /// which larger ones do not.
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kBlockCount = 4;

    BlockCache(std::ifstream file, uint64_t size) : file_(std::move(file)), size_(size) {}

    /// Copies out.size() bytes from file offset; false when they are not all in the file or
    /// the file cannot be read.
    bool Read(uint64_t offset, std::span<uint8_t> out);

    /// The n bytes at file offset where the block fetched last holds them all, else nothing.
    /// Nearly every read falls there, and that block is also the most recently used: no
    /// search, and no clock tick, which would leave the order of use as it is.
    const uint8_t* InPlace(uint64_t offset, std::size_t n) const {
        if (recent_ == kBlockCount) return nullptr;
        const Block& block = blocks_[recent_];
        if (offset < block.start || offset - block.start + n > block.bytes.size()) return nullptr;
        return block.bytes.data() + (offset - block.start);
    }

  private:
    struct Block {
        uint64_t start = UINT64_MAX;
        uint64_t lastUse = 0;
        std::vector<uint8_t> bytes;
    };

    /// The block that starts at start, fetched unless it is held; nothing on a read error.
    const Block* Fetch(uint64_t start);

    std::ifstream file_;
    uint64_t size_;
    std::array<Block, kBlockCount> blocks_;
    uint64_t clock_ = 0;
    std::size_t recent_ = kBlockCount;  ///< the block fetched last while its bytes are valid
};
