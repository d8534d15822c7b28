/*
 * Checks the TDateTime arithmetic, in which the whole part counts days from 1899-12-30 and the
 * fraction is the time of day. Encoding, decoding, the text patterns and the event stamps are
 * tested in turn. One moment, 2008-01-11 05:20, recurs as a set of fields, a number, a text and a
 * stamp, which ties the functions to each other.
 */
#include "history/time/date_time.h"

#include <gtest/gtest.h>

namespace {

TEST(EncodeDateTime, CountsDaysFrom18991230) {
    const struct {
        DateTimeFields f;
        TDateTime expected;
    } cases[] = {
        {{1899, 12, 30}, 0.0},        {{1970, 1, 1}, 25569.0},
        {{1899, 12, 29, 6}, -1.25},   {{2008, 1, 11, 5, 20}, 39458.0 + 20.0 / 90.0},
        {{2000, 2, 29, 12}, 36585.5}, {{1, 1, 1}, -693593.0},
        {{9999, 12, 31}, 2958465.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.f), c.expected) << c.f.year << "-" << c.f.month;
    }
}

// Each row puts one field just outside its range or names a day its month lacks; second 60 is
// refused too, so there are no leap seconds.
TEST(EncodeDateTime, RejectsFieldsOutOfRange) {
    const DateTimeFields bad[] = {
        {0, 1, 1},        {10000, 1, 1},       {2023, 0, 1},           {2023, 13, 1},
        {2023, 2, 29},    {1900, 2, 29},       {2023, 4, 31},          {2023, 1, 0},
        {2023, 1, 1, 24}, {2023, 1, 1, 0, 60}, {2023, 1, 1, 0, 0, 60}, {2023, 1, 1, 0, 0, 0, 1000},
    };
    for (const auto& f : bad) EXPECT_THROW(EncodeDateTime(f), DateTimeError);
}

TEST(DecodeDateTime, RoundsToMillisecondsAndMirrorsNegativeValues) {
    // Read as 06:00 on day 0, not as 18:00 on the day before.
    const DateTimeFields f = DecodeDateTime(-0.25);
    EXPECT_EQ(f.hour, 6);
    EXPECT_EQ(f.year, 1899);
    EXPECT_EQ(f.day, 30);  // day number -0 is 1899-12-30
    // 23:59:59.9996 is nearer to 24:00:00.000 than to 23:59:59.999, so the 11th becomes the 12th.
    const DateTimeFields g = DecodeDateTime(39458.0 + 86399.9996 / 86400.0);
    EXPECT_EQ(g.day, 12);  // rounds up across midnight
    EXPECT_EQ(g.hour, 0);
    EXPECT_EQ(DecodeDateTime(25569.0).dayOfWeek, 4);  // 1970-01-01 was a Thursday
    EXPECT_THROW(DecodeDateTime(1e20), DateTimeError);
}

TEST(DateTimeTexts, FollowTheThreePatterns) {
    EXPECT_EQ(FormatDateTimeText(39458.22222222222, ':'), "2008-01-11 05:20:00");
    EXPECT_EQ(FormatDateTimeText(39458.22222222222, '.'), "2008-01-11 05.20.00");
    // The date text does not round up: 0.99999 of a day is 23:59:59.136, still the 11th.
    EXPECT_EQ(FormatDateText(39458.99999), "2008-01-11");
    EXPECT_EQ(FormatHourMinuteText(-0.25), "0600");
    EXPECT_EQ(FormatHourMinuteText(0.25), "0600");
    EXPECT_EQ(FormatHourMinuteText(1.25), "0600");
    EXPECT_EQ(FormatHourMinuteText(5.5 / 24), "0530");
}

TEST(EventTime, AddsTheOffsetToTheUnsignedStamp) {
    EXPECT_EQ(EventTime(0, 0), 25569.0);
    // The offset is in minutes: the stamp is 2008-01-10 21:20 UTC, and 480 minutes later it is
    // 05:20 on the 11th.
    EXPECT_DOUBLE_EQ(EventTime(1200000000, 480), 39458.22222222222);
    EXPECT_EQ(FormatDateTimeText(EventTime(1200000000, 480), ':'), "2008-01-11 05:20:00");
    // One more than a signed 32-bit number holds; read as signed, this stamp would fall in 1901.
    EXPECT_EQ(FormatDateTimeText(EventTime(2147483648u, 0), ':'), "2038-01-19 03:14:08");
    // The last stamp, 06:28:15 UTC, less five hours.
    EXPECT_EQ(FormatDateTimeText(EventTime(4294967295u, -300), ':'), "2106-02-07 01:28:15");
    EXPECT_GE(EventTime(0, -1440), 25568.0);
}

}  // namespace
