/*
 * Serves reads from a few file blocks held in memory. Read first tries the block fetched last,
 * then copies block by block through Fetch, which finds a held block or overwrites the one with
 * the oldest lastUse.
 */
#include "history/logs/evt/block_cache.h"

#include <algorithm>

bool BlockCache::Read(uint64_t offset, std::span<uint8_t> out) {
    if (const uint8_t* held = InPlace(offset, out.size())) {
        std::copy_n(held, out.size(), out.begin());
        return true;
    }
    // Subtracting, rather than adding offset and length, keeps a huge offset from wrapping past
    // the test.
    if (offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const uint64_t at = offset + done;
        const Block* block = Fetch(at - at % kBlockSize);
        if (block == nullptr) return false;
        const std::size_t from = static_cast<std::size_t>(at - block->start);
        // 100 bytes at offset 65500 take 36 from the first block and 64 from the next.
        const std::size_t n = std::min(out.size() - done, block->bytes.size() - from);
        std::copy_n(block->bytes.begin() + from, n, out.begin() + done);
        done += n;
    }
    return true;
}

const BlockCache::Block* BlockCache::Fetch(uint64_t start) {
    ++clock_;
    recent_ = kBlockCount;
    for (std::size_t i = 0; i < kBlockCount; ++i) {
        if (blocks_[i].start == start) {
            blocks_[i].lastUse = clock_;
            recent_ = i;
            return &blocks_[i];
        }
    }
    Block& block =
        *std::min_element(blocks_.begin(), blocks_.end(),
                          [](const Block& a, const Block& b) { return a.lastUse < b.lastUse; });
    // Unmarked until the read succeeds, so a failed read leaves no block that a later search would
    // match.
    block.start = UINT64_MAX;
    block.bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(kBlockSize, size_ - start)));
    file_.seekg(static_cast<std::streamoff>(start));
    file_.read(reinterpret_cast<char*>(block.bytes.data()),
               static_cast<std::streamsize>(block.bytes.size()));
    if (!file_ || static_cast<std::size_t>(file_.gcount()) != block.bytes.size()) {
        return nullptr;
    }
    block.start = start;
    block.lastUse = clock_;
    recent_ = static_cast<std::size_t>(&block - blocks_.data());
    return &block;
}
