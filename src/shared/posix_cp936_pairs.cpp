// Code page 936 through the C library's iconv. The codes GBK leaves unassigned (the
// user-defined areas among them), which Windows decodes into the Private Use Area, stay undecoded
// here: only a converter says what a code is.
#include <iconv.h>

#include <array>

#include "shared/cp936_codes.h"

namespace {

/// The one character of the Basic Multilingual Plane that iconv decodes the code to, or 0.
char16_t Decode(iconv_t cd, uint8_t lead, uint8_t trail) {
    std::array<char, 2> code = {static_cast<char>(lead), static_cast<char>(trail)};
    std::array<unsigned char, 8> utf32;
    char* in = code.data();
    std::size_t inLeft = code.size();
    char* out = reinterpret_cast<char*>(utf32.data());
    std::size_t outLeft = utf32.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || utf32.size() - outLeft != 4) return 0;
    const uint32_t c =
        utf32[0] | utf32[1] << 8 | uint32_t{utf32[2]} << 16 | uint32_t{utf32[3]} << 24;
    return c <= 0xFFFF && (c < 0xD800 || c > 0xDFFF) ? static_cast<char16_t>(c) : 0;
}

}  // namespace

std::vector<char16_t> PlatformCp936Pairs() {
    std::vector<char16_t> pairs(cp936::kPairCount, 0);
    // Without a CP936 converter in the C library no double-byte code decodes.
    const iconv_t cd = iconv_open("UTF-32LE", "CP936");
    const bool open = cd != reinterpret_cast<iconv_t>(-1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const uint8_t lead = cp936::LeadOf(i), trail = cp936::TrailOf(i);
        if (open) pairs[i] = Decode(cd, lead, trail);
    }
    if (open) iconv_close(cd);
    return pairs;
}
