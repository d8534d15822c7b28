#include "report/session_instants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/time/date_time.h"

namespace {

// The day and the time of day come from the whole second, floored: before 1970 too, at the
// turn of a day and of a leap year, and with an offset of odd seconds.
TEST(SessionInstants, IsoTimesAreTheWholeSecondsCalendarTime) {
    struct Case {
        TDateTime local;
        int32_t offset;
        std::string iso;
    };
    const std::vector<Case> cases = {
        {StampToLocal(0, 0), 0, "1970-01-01T00:00:00+00:00"},
        {StampToLocal(0, -1), -1, "1969-12-31T23:59:59-00:00:01"},
        {StampToLocal(0, -86400), -86400, "1969-12-31T00:00:00-24:00"},
        {0.0, 0, "1899-12-30T00:00:00+00:00"},
        {StampToLocal(1711067520, 28800), 28800, "2024-03-22T08:32:00+08:00"},
        {StampToLocal(951782399, 0), 0, "2000-02-28T23:59:59+00:00"},
        {StampToLocal(951782400, 0), 0, "2000-02-29T00:00:00+00:00"},
        {StampToLocal(4102444799, -1050), -1050, "2099-12-31T23:42:29-00:17:30"},
        // A hair short of the second still reads as that second.
        {StampToLocal(60, 0) - 1e-10, 0, "1970-01-01T00:01:00+00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsoDateTime(c.local, c.offset), c.iso) << c.iso;
}

TEST(SessionInstants, IsoTimesBeyondTheYear9999AreRefused) {
    const TDateTime last = EncodeDateTime({9999, 12, 31, 23, 59, 59});
    EXPECT_EQ(IsoDateTime(last, 0), "9999-12-31T23:59:59+00:00");
    EXPECT_THROW(IsoDateTime(last + 1.0 / 86400, 0), DateTimeError);
}

}  // namespace
