#pragma once

#include <vector>

#include "refresh/chart_points.h"
#include "refresh/day_points.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"

/// The bars of the per-user chart, one per period of GroupUserDays, oldest first, labelled as
/// PeriodChartPoints labels the awake bars. Each bar stacks a segment for every account signed
/// in that period (for a second or more, or for a time not known), in the order of
/// users.accounts, with UserBarTip's tip; its hours are their sum, its tip theirs a line each,
/// and it is unknown where one of them is.
std::vector<ChartPoint> UserChartPoints(const UserTimes& users, ChartPeriod period,
                                        const VantorTexts& texts);
