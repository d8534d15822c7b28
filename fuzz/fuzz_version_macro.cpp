// ReplaceVersionMacro on arbitrary text and version: the first byte tells how many of the
// following bytes are the version, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "shared/UPub_Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t versionSize = std::min<std::size_t>(data[0], size - 1);
    const std::string version(reinterpret_cast<const char*>(data + 1), versionSize);
    const std::string text(reinterpret_cast<const char*>(data + 1 + versionSize),
                           size - 1 - versionSize);
    (void)ReplaceVersionMacro(text, version);

    // The macro itself as the version only changes the letter case of a matched "v".
    const std::string same = ReplaceVersionMacro(text, "$V$");
    Check(same.size() == text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        Check(same[i] == text[i] || (text[i] == 'v' && same[i] == 'V'));
    }
    return 0;
}
