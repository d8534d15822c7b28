#pragma once

#include <string>
#include <vector>

#include "refresh/day_points.h"
#include "refresh/vantor_texts.h"

/// The per-day chart as one inline SVG element, for a page that loads nothing from outside: a
/// bar a day, oldest at the left, its height the hours awake on an axis of hours (at least a
/// day's 24); a day of unknown length has a hatched cap above its known part, the two told apart
/// by a legend. The dates below are labelled by week, month or year, whichever leaves room for
/// them on a log of that length. Each bar's title tells its date and time in 时/分 as the
/// window's tips do. Empty for no days.
std::string DayChartSvg(const std::vector<DayPoint>& days, const VantorTexts& texts);
