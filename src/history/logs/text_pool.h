#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// Texts that many events of a log share (providers, users, terminals, computers), each kept
/// once: an event that keeps the place of its text rather than the text takes four bytes for it.
class TextPool {
  public:
    TextPool() { Clear(); }

    /// The place of text, added when it is not there yet; the empty text is at kEmpty.
    uint32_t Place(const std::string& text);
    /// The text at a place that Place gave.
    const std::string& At(uint32_t place) const { return texts_[place]; }
    /// Forgets every text but the empty one.
    void Clear();

    static constexpr uint32_t kEmpty = 0;

  private:
    std::vector<std::string> texts_;
    std::unordered_map<std::string, uint32_t> places_;
};
