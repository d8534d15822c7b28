/*
 * Checks the text of a chart value against a table: rounding to three decimals comes before
 * grouping and trailing zeros are dropped, so 999.9996 reads 1,000 and 1/3600 reads 0.
 */
#include "mainwindow/chart_value_text.h"

#include <gtest/gtest.h>

TEST(ChartValueText, GroupsThousandsAndKeepsAtMostThreeDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {24, "24"},
        {3599.0 / 3600.0, "1"},  // 0.99972 rounds up at the third decimal
        {1800.0 / 3600.0, "0.5"},
        {60.0 / 3600.0, "0.017"},
        {1.0 / 3600.0, "0"},
        {1234.5, "1,234.5"},
        {1234567.125, "1,234,567.125"},
        {999.9996, "1,000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartValueText(c.value).toStdString(), c.text) << c.value;
    }
}
