/*
 * Keeps each distinct text once, numbered by its position in texts_; after Clear only the empty
 * text remains.
 */
#include "history/logs/text_pool.h"

uint32_t TextPool::Place(const std::string& text) {
    const auto [found, added] = places_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return found->second;
}

void TextPool::Clear() {
    texts_.assign(1, std::string());
    places_.clear();
    places_.emplace(std::string(), kEmpty);
}
