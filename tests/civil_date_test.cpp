/*
 * Checks the conversion between calendar dates and day counts from 1970-01-01 with one table. Each
 * row goes through DaysFromCivil, and a row with a count also goes back through CivilFromDays, so
 * the two directions must agree. Rows with nullopt are dates that have to be refused.
 */
#include "history/time/civil_date.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(CivilDate, CountsDaysFrom1970BothWaysAndTurnsDownDatesThatDoNotExist) {
    // Year 0 counts as a leap year: its first day lies 719528 - 719162 = 366 days before that of
    // year 1. Day 256 + 4 would pass for day 4 if it were narrowed to eight bits.
    const struct {
        int year, month, day;
        std::optional<int64_t> days;
    } cases[] = {
        {1970, 1, 1, 0},
        {1969, 12, 31, -1},
        {2000, 2, 29, 11016},  // a leap year by the 400-year rule
        {2000, 3, 1, 11017},
        {2021, 1, 4, 18631},
        {2106, 2, 7, 49710},
        {1601, 1, 1, -134774},   // the start of FILETIME
        {1899, 12, 30, -25569},  // the start of TDateTime
        {1, 1, 1, -719162},
        {0, 1, 1, -719528},
        {9999, 12, 31, 2932896},
        {1900, 2, 29, std::nullopt},  // no leap year by the 100-year rule
        {2021, 2, 29, std::nullopt},
        {2021, 4, 31, std::nullopt},
        {2021, 0, 1, std::nullopt},
        {2021, 13, 1, std::nullopt},
        {2021, 1, 0, std::nullopt},
        {2021, 1, 32, std::nullopt},
        {2021, 1, 256 + 4, std::nullopt},
        {40000, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day));
        EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
        // A refused date has no count to turn back.
        if (c.days) {
            const CivilDate back = CivilFromDays(*c.days);
            EXPECT_EQ(back.year, c.year);
            EXPECT_EQ(back.month, c.month);
            EXPECT_EQ(back.day, c.day);
        }
    }
}

}  // namespace
