#include "history/logs/record/sid_text.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxSubAuthorities = 15;
constexpr uint64_t kMaxAuthority = (uint64_t{1} << 48) - 1;

/// The decimal number at the start of text up to the next '-' or the end, when it has digits
/// only and is at most max; text is left after it.
std::optional<uint64_t> TakeNumber(std::string_view& text, uint64_t max) {
    const std::size_t end = std::min(text.find('-'), text.size());
    if (end == 0) return std::nullopt;
    uint64_t value = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    text.remove_prefix(end);
    return value;
}

}  // namespace

std::optional<std::vector<uint8_t>> SidFromString(std::string_view text) {
    constexpr std::string_view kPrefix = "S-1-";
    if (!text.starts_with(kPrefix)) return std::nullopt;
    text.remove_prefix(kPrefix.size());
    const auto authority = TakeNumber(text, kMaxAuthority);
    if (!authority) return std::nullopt;

    std::vector<uint8_t> sid = {1, 0};
    for (int shift = 40; shift >= 0; shift -= 8) {
        sid.push_back(static_cast<uint8_t>(*authority >> shift));
    }
    while (!text.empty()) {
        text.remove_prefix(1);  // the '-' before each sub-authority
        const auto sub = TakeNumber(text, UINT32_MAX);
        if (!sub || sid[1] == kMaxSubAuthorities) return std::nullopt;
        for (int shift = 0; shift < 32; shift += 8)
            sid.push_back(static_cast<uint8_t>(*sub >> shift));
        ++sid[1];
    }
    return sid;
}
