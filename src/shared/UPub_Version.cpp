#include "shared/UPub_Version.h"

#include <cstddef>
#include <cstdint>

#include "shared/cp936_codes.h"

namespace {

constexpr char kMacro[] = "$V$";
constexpr std::size_t kMacroLength = 3;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool MacroAt(const std::string& text, std::size_t pos) {
    if (text.size() - pos < kMacroLength) return false;
    for (std::size_t i = 0; i < kMacroLength; ++i) {
        if (UpperAscii(text[pos + i]) != kMacro[i]) return false;
    }
    return true;
}

}  // namespace

std::string ReplaceVersionMacro(const std::string& Text, const std::string& Version) {
    try {
        std::string out;
        std::size_t copied = 0;
        std::size_t pos = 0;
        while (pos < Text.size()) {
            if (MacroAt(Text, pos)) {
                out.append(Text, copied, pos - copied);
                out += Version;
                pos += kMacroLength;
                copied = pos;
            } else if (cp936::IsLead(static_cast<uint8_t>(Text[pos])) && pos + 1 < Text.size()) {
                // A trail byte may look like an ASCII letter or '$'; it never starts a match.
                pos += 2;
            } else {
                ++pos;
            }
        }
        out.append(Text, copied, std::string::npos);
        return out;
    } catch (...) {
        return Text;
    }
}
