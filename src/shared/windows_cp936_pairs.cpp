// Code page 936 as the Windows code-page calls decode it.
#include <windows.h>

#include "shared/cp936_codes.h"

// Each pair is decoded on its own, and one that gives no single UTF-16 unit keeps its 0, the mark
// for no character.
std::vector<char16_t> PlatformCp936Pairs() {
    constexpr UINT kChineseSimplified = 936;
    std::vector<char16_t> pairs(cp936::kPairCount, 0);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const char bytes[2] = {static_cast<char>(cp936::LeadOf(i)),
                               static_cast<char>(cp936::TrailOf(i))};
        wchar_t wide[2];
        // The flag makes an invalid pair fail with 0 rather than give a default character; a
        // result of 2, two separate characters, is left out as well.
        if (MultiByteToWideChar(kChineseSimplified, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) == 1) {
            pairs[i] = wide[0];
        }
    }
    return pairs;
}
