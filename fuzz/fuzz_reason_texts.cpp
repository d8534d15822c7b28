// The readers' reasons in Chinese on arbitrary text: every text ends, and grows by no more than
// a bounded factor, whatever it holds of the table's sentences, placeholders and separators.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "history/logs/reason_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The longest Chinese for the shortest English: "0; " gives a word of damage, a bracketed
    // number and a separator, 17 bytes for 3.
    Check(ChineseReason(text).size() <= 8 * size + 64);
    return 0;
}
