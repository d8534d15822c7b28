/*
 * Fills the version into a text by scanning it once, stepping over double-byte characters whole so
 * that their second byte is not compared.
 */
#include "shared/UPub_Version.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/ascii_case.h"
#include "shared/cp936_codes.h"

namespace {

constexpr char kMacro[] = "$V$";
constexpr std::size_t kMacroLength = 3;

// Near the end of the text substr gives fewer than three bytes, which compare unequal, so no
// length check is needed.
bool MacroAt(const std::string& text, std::size_t pos) {
    return EqualsIgnoringAsciiCase(std::string_view(text).substr(pos, kMacroLength), kMacro);
}

}  // namespace

std::string ReplaceVersionMacro(const std::string& Text, const std::string& Version) {
    try {
        std::string out;
        // Everything before copied is already in out. Matched bytes are not used again: "a$V$V$"
        // with version "1" gives "a1V$".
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
