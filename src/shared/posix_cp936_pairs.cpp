// Code page 936 through the C library's iconv, with the codes that Windows decodes and iconv
// does not.
#include <iconv.h>

#include <array>

#include "shared/cp936_codes.h"

namespace {

/// Codes that GBK leaves unassigned and Windows decodes as characters of the Private Use Area,
/// numbered on in code order: the three user-defined areas from U+E000, then every other
/// unassigned code from U+E766. glibc's CP936 decodes none of them (its GB18030 does, but
/// lacks the euro sign and names a few of these codes other characters).
struct PrivateRun {
    uint8_t firstLead, lastLead, firstTrail, lastTrail;
    char16_t first;  ///< the character of the first code
};

constexpr PrivateRun kPrivateRuns[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, 0xE000}, {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
    {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6}, {0xA2, 0xA2, 0xAB, 0xB0, 0xE766},
    {0xA2, 0xA2, 0xE3, 0xE4, 0xE76C}, {0xA2, 0xA2, 0xEF, 0xF0, 0xE76E},
    {0xA2, 0xA2, 0xFD, 0xFE, 0xE770}, {0xA4, 0xA4, 0xF4, 0xFE, 0xE772},
    {0xA5, 0xA5, 0xF7, 0xFE, 0xE77D}, {0xA6, 0xA6, 0xB9, 0xC0, 0xE785},
    {0xA6, 0xA6, 0xD9, 0xDF, 0xE78D}, {0xA6, 0xA6, 0xEC, 0xED, 0xE794},
    {0xA6, 0xA6, 0xF3, 0xF3, 0xE796}, {0xA6, 0xA6, 0xF6, 0xFE, 0xE797},
    {0xA7, 0xA7, 0xC2, 0xD0, 0xE7A0}, {0xA7, 0xA7, 0xF2, 0xFE, 0xE7AF},
    {0xA8, 0xA8, 0x96, 0xA0, 0xE7BC}, {0xA8, 0xA8, 0xBC, 0xBC, 0xE7C7},
    {0xA8, 0xA8, 0xBF, 0xBF, 0xE7C8}, {0xA8, 0xA8, 0xC1, 0xC4, 0xE7C9},
    {0xA8, 0xA8, 0xEA, 0xFE, 0xE7CD}, {0xA9, 0xA9, 0x58, 0x58, 0xE7E2},
    {0xA9, 0xA9, 0x5B, 0x5B, 0xE7E3}, {0xA9, 0xA9, 0x5D, 0x5F, 0xE7E4},
    {0xA9, 0xA9, 0x89, 0x95, 0xE7E7}, {0xA9, 0xA9, 0x97, 0xA3, 0xE7F4},
    {0xA9, 0xA9, 0xF0, 0xFE, 0xE801}, {0xD7, 0xD7, 0xFA, 0xFE, 0xE810},
    {0xFE, 0xFE, 0x50, 0xA0, 0xE815},
};

/// The private-use character Windows decodes a code to; 0 for a code outside those runs.
char16_t PrivateCharacter(uint8_t lead, uint8_t trail) {
    using cp936::TrailOrdinal;
    for (const PrivateRun& run : kPrivateRuns) {
        if (lead < run.firstLead || lead > run.lastLead || trail < run.firstTrail ||
            trail > run.lastTrail) {
            continue;
        }
        const std::size_t row = TrailOrdinal(run.lastTrail) - TrailOrdinal(run.firstTrail) + 1;
        return static_cast<char16_t>(run.first + (lead - run.firstLead) * row +
                                     TrailOrdinal(trail) - TrailOrdinal(run.firstTrail));
    }
    return 0;
}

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
    // Without a CP936 converter in the C library only the private-use codes decode.
    const iconv_t cd = iconv_open("UTF-32LE", "CP936");
    const bool open = cd != reinterpret_cast<iconv_t>(-1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const uint8_t lead = cp936::LeadOf(i), trail = cp936::TrailOf(i);
        pairs[i] = PrivateCharacter(lead, trail);
        if (pairs[i] == 0 && open) pairs[i] = Decode(cd, lead, trail);
    }
    if (open) iconv_close(cd);
    return pairs;
}
