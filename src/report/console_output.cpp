#include "report/console_output.h"

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// The length a UTF-8 sequence with this lead byte has; 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Appends the UTF-16 of the sequence of length bytes at text, or U+FFFD when it is not valid.
void AppendSequence(std::u16string& out, const unsigned char* text, std::size_t length) {
    if (length == 1) {
        out += static_cast<char16_t>(text[0]);
        return;
    }
    char32_t code = text[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (text[i] & 0x3F);
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        out += kReplacement;
    } else if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

}  // namespace

std::streamsize ConsoleStreamBuf::xsputn(const char* text, std::streamsize count) {
    held_.append(text, static_cast<std::size_t>(count));
    const auto* bytes = reinterpret_cast<const unsigned char*>(held_.data());
    std::u16string out;
    out.reserve(held_.size());
    std::size_t at = 0;
    while (at < held_.size()) {
        const std::size_t length = SequenceLength(bytes[at]);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        // A sequence cut short by a byte that continues none is one bad character.
        std::size_t have = 1;
        while (have < length && at + have < held_.size() && (bytes[at + have] & 0xC0) == 0x80) {
            ++have;
        }
        if (have < length) {
            if (at + have == held_.size()) break;  // its end may come with the next write
            out += kReplacement;
            at += have;
            continue;
        }
        AppendSequence(out, bytes + at, length);
        at += length;
    }
    held_.erase(0, at);
    if (!out.empty() && !console_.Write(out)) return 0;
    return count;
}

ConsoleStreamBuf::int_type ConsoleStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

int ConsoleStreamBuf::sync() {
    // Whatever waits for its end now is no character.
    if (held_.empty()) return 0;
    const std::u16string bad(held_.size(), kReplacement);
    held_.clear();
    return console_.Write(bad) ? 0 : -1;
}
