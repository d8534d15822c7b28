// Decoding through the Windows code-page calls.
#include <windows.h>

#include <climits>

#include "shared/text_encoding.h"

namespace {

constexpr UINT kChineseSimplified = 936;
constexpr wchar_t kReplacement = 0xFFFD;
// The longest character of any code page MultiByteToWideChar knows (UTF-8 as ANSI page).
constexpr std::size_t kMaxCharBytes = 4;

// Appends the UTF-16 of bytes to out; false when they do not decode in full.
bool AppendStrict(UINT codePage, const char* bytes, std::size_t count, std::wstring& out) {
    if (count == 0) return true;
    if (count > INT_MAX) return false;
    const int n = static_cast<int>(count);
    const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, nullptr, 0);
    if (wide <= 0) return false;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(wide));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, out.data() + at, wide);
    return true;
}

// Character by character, each byte that starts no character becoming U+FFFD.
std::wstring DecodeLeniently(UINT codePage, const std::string& bytes) {
    std::wstring out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t length = 1;
        while (length <= kMaxCharBytes && i + length <= bytes.size() &&
               !AppendStrict(codePage, bytes.data() + i, length, out)) {
            ++length;
        }
        if (length > kMaxCharBytes || i + length > bytes.size()) {
            out += kReplacement;
            length = 1;
        }
        i += length;
    }
    return out;
}

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int n = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, out.data(), size, nullptr, nullptr);
    return out;
}

std::string CodePageToUtf8(UINT codePage, const std::string& bytes) {
    try {
        std::wstring wide;
        if (!AppendStrict(codePage, bytes.data(), bytes.size(), wide)) {
            wide = DecodeLeniently(codePage, bytes);
        }
        return ToUtf8(wide);
    } catch (...) {
        return {};  // out of memory: nothing rather than an exception
    }
}

}  // namespace

std::string Cp936ToUtf8(const std::string& bytes) {
    return CodePageToUtf8(kChineseSimplified, bytes);
}
