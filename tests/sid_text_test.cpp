#include "history/logs/record/sid_text.h"

#include <gtest/gtest.h>

#include "history/logs/record/event_record.h"

namespace {

// The limits are tested on both sides: the authority has 48 bits, so 281474976710655 passes and
// one more fails; a sub-authority has 32 bits, so 4294967295 passes and 4294967296 fails. Each
// dash needs digits after it, so "S-1-5" is sound but "S-1-5-" is not.
TEST(SidFromString, ReadsTheStandardFormAndNothingElse) {
    const struct {
        const char* text;
        bool sound;
    } cases[] = {
        {"S-1-5-18", true},
        {"S-1-5-21-3400805179-2890810068-2706092206-1001", true},
        {"S-1-5", true},                                          // no sub-authority
        {"S-1-281474976710655-4294967295", true},                 // largest authority and value
        {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", true},      // 15 sub-authorities
        {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", false},  // 16
        {"S-1-281474976710656-1", false},
        {"S-1-5-4294967296", false},
        {"S-1-5-99999999999999999999999", false},
        {"S-2-5-18", false},
        {"s-1-5-18", false},
        {"S-1-5-", false},
        {"S-1-5--18", false},
        {"S-1--5", false},
        {"S-1-5-18 ", false},
        {"S-1-5-+18", false},
        {"S-1-0x5-18", false},
        {"", false},
        {"S-1-", false},
    };
    for (const auto& c : cases) {
        const auto sid = SidFromString(c.text);
        ASSERT_EQ(sid.has_value(), c.sound) << c.text;
        // Whatever it gives is valid and written back as it was read.
        if (sid) {
            ASSERT_TRUE(ValidSid(*sid).has_value()) << c.text;
            // Equal sizes mean that the SID fills its bytes exactly, with nothing left over behind
            // the last sub-authority.
            EXPECT_EQ(ValidSid(*sid)->size(), sid->size()) << c.text;
            EXPECT_EQ(SidToString(*sid), c.text);
        }
    }
}

TEST(SidFromString, NamesWellKnownAccountsLikeTheRecordsSid) {
    EXPECT_EQ(OfflineAccountName(*SidFromString("S-1-5-18")), "SYSTEM");
    EXPECT_EQ(OfflineAccountName(*SidFromString("S-1-5-20")), "NETWORK SERVICE");
}

}  // namespace
