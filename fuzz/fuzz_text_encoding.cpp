// The code page 936 converter and the user-name rules on arbitrary bytes: what comes out is
// always valid UTF-8, text that decodes whole encodes back to the same bytes, and what is
// encoded decodes whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shared/text_encoding.h"

namespace {

// UserNameToUtf8 keeps valid UTF-8 as it is and changes anything else.
bool IsValidUtf8(const std::string& text) { return UserNameToUtf8(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = Cp936ToUtf8(bytes);
    Check(IsValidUtf8(text));
    Check(text.find("\xEF\xBF\xBD") != std::string::npos || Utf8ToCp936(text) == bytes);

    // Whatever is encoded decodes whole.
    Check(Cp936ToUtf8(Utf8ToCp936(bytes)).find("\xEF\xBF\xBD") == std::string::npos);
    Check(IsValidUtf8(UserNameToUtf8(bytes)));

    const std::string_view kept = WithoutCutCharacter(bytes);
    Check(kept.size() + 3 >= size && std::string_view(bytes).substr(0, kept.size()) == kept);
    return 0;
}
