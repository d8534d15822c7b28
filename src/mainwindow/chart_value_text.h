#pragma once

#include <QString>

/// A bar's value as the chart's tip shows it, in the pattern "#,##0.###": thousands grouped
/// with ',', rounded to at most three decimals, no trailing zeros and no
/// lone decimal point (1.5, 1,234.5, 0.99972 as "1").
QString ChartValueText(double value);
