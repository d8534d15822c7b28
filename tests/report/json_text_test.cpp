#include "report/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Whatever path a string takes, it comes out as nlohmann's dump writes it, bad bytes replaced.
TEST(JsonText, StringsAreWrittenAsNlohmannDumpsThem) {
    const std::vector<std::string> cases = {
        "",
        "plain ASCII",
        "\xe6\xad\xa3\xe5\xb8\xb8\xe5\x85\xb3\xe6\x9c\xba",  // 正常关机
        "4 \xe6\x97\xb6"
        "46 \xe5\x88\x86",                             // 4 时46 分
        "\xc2\xa9 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",  // two, four-byte and the last code point
        "quote \" and backslash \\",
        "tab\tnewline\n bell\x07 delete\x7f",
        "\xe6\xad",  // a sequence cut short at the end
        "\xe6\xad"
        "x",                 // cut short before ASCII
        "\xc0\xaf",          // overlong
        "\xe0\x80\xaf",      // overlong, three bytes
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // beyond U+10FFFF
        "\xf5\x80\x80\x80",  // no such lead byte
        "\x80 lone continuation",
        "\xff\xfe",
    };
    for (const std::string& value : cases) {
        std::string text = "[";
        AppendJsonString(text, value);
        EXPECT_EQ(text, "[" + nlohmann::json(value).dump(-1, ' ', false,
                                                         nlohmann::json::error_handler_t::replace))
            << value;
    }
}

TEST(JsonText, KeysOfAnyLengthAreQuotedAfterTheirComma) {
    const std::string longKey(100, 'k');
    for (const std::string& key : {std::string("boot"), longKey}) {
        std::string text;
        AppendJsonKey(text, key, true);
        AppendJsonKey(text, key);
        EXPECT_EQ(text, "\"" + key + "\":,\"" + key + "\":");
    }
}

}  // namespace
