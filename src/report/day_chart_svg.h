#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "refresh/day_points.h"
#include "refresh/user_time.h"
#include "refresh/vantor_texts.h"

/// The per-day chart as one inline SVG element, for a page that loads nothing from outside: a
/// bar a day, oldest at the left, its height the hours awake on an axis of hours (at least a
/// day's 24); a day of unknown length has a hatched cap above its known part, the two told apart
/// by a legend. The dates below are labelled by week, month or year, whichever leaves room for
/// them on a log of that length. Each bar's title tells its date and time in 时/分 as the
/// window's tips do. Empty for no days.
std::string DayChartSvg(const std::vector<DayPoint>& days, const VantorTexts& texts);

/// The colours of the accounts' parts of the per-user chart, in their order, again from the
/// first past the last.
inline constexpr std::array<std::string_view, 8> kUserChartColours = {
    "#3a7bd5", "#e4572e", "#29a36a", "#8e5ad6", "#d4a017", "#17a2b8", "#c2185b", "#6d7a86"};

/// The colour of the account at that place of UserTimes::accounts.
std::string_view UserChartColour(std::size_t account);

/// The per-user chart as DayChartSvg draws the awake days: a bar a day of times.days, stacked
/// from each account's signed-in hours in its colour (UserChartColour), each part titled by
/// UserBarTip's words; a day an account's time is partly unknown on has the hatched cap.
std::string UserChartSvg(const UserTimes& times, const VantorTexts& texts);
