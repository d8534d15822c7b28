#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

/// text as a whole decimal number without sign that fits T, when it is one and nothing else.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
