#include "report/day_chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "report/html_text.h"
#include "shared/text_encoding.h"

namespace {

// The plot's place in the picture, in pixels.
constexpr int kLeft = 44, kTop = 12, kPlotHeight = 200, kBottom = 40, kRight = 12;
// A bar is as wide as a page of about 900 pixels allows, from 2 to 24.
constexpr int kWidestPlot = 900, kNarrowestBar = 2, kWidestBar = 24;
// The hatched cap of a day of unknown length.
constexpr int kUnknownCap = 12;
// The least room a date label needs.
constexpr int kLabelRoom = 70;
constexpr int kHoursPerTick = 6;

// A coordinate with one decimal, a point whatever the locale (the window sets the user's).
std::string Number(double value) {
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Which days carry a date below the axis: every Monday, or every month's first day, or every
// year's, the first that leaves each label its room.
enum class LabelEvery { Week, Month, Year };

LabelEvery LabelStep(int barWidth) {
    if (barWidth * 7 >= kLabelRoom) return LabelEvery::Week;
    if (barWidth * 28 >= kLabelRoom) return LabelEvery::Month;
    return LabelEvery::Year;
}

// The label of day under step; empty for a day that carries none. Day 0 (1970-01-01) was a
// Thursday.
std::string DateLabel(int64_t day, LabelEvery step) {
    const std::string date = PeriodLabel(day, ChartPeriod::Day);
    switch (step) {
        case LabelEvery::Week:
            return ((day % 7) + 7) % 7 == 4 ? date.substr(5) : std::string();
        case LabelEvery::Month:
            return date.substr(8) == "01" ? date.substr(0, 7) : std::string();
        case LabelEvery::Year:
            return date.substr(5) == "01-01" ? date.substr(0, 4) : std::string();
    }
    return {};
}

}  // namespace

namespace {

/// A part of a bar, bottom up: its hours, its class (and its fill, where not the page's style),
/// and its own title where the bar's does not tell it.
struct BarPart {
    double hours = 0;
    std::string_view cssClass;
    std::string_view fill;
    std::string tip;
};

/// A bar of the chart: its day, its title, its parts, and whether a hatched cap tops it.
struct Bar {
    int64_t day = 0;
    std::string tip;
    std::vector<BarPart> parts;
    bool unknown = false;
};

/// The chart of the bars, a bar a day, as DayChartSvg tells it; empty for no bars. hatch names
/// the pattern of its caps, one of its own on a page of several charts.
std::string BarChartSvg(const std::vector<Bar>& bars, std::string_view label,
                        std::string_view hatch) {
    if (bars.empty()) return {};
    const auto count = static_cast<int64_t>(bars.size());
    const int bar =
        static_cast<int>(std::clamp<int64_t>(kWidestPlot / count, kNarrowestBar, kWidestBar));
    const int64_t plotWidth = bar * count;
    double most = 24;
    for (const Bar& b : bars) {
        double hours = 0;
        for (const BarPart& part : b.parts) hours += part.hours;
        most = std::max(most, hours);
    }
    const int axisHours = static_cast<int>(std::ceil(most / kHoursPerTick)) * kHoursPerTick;
    const double perHour = static_cast<double>(kPlotHeight) / axisHours;
    const int64_t width = kLeft + plotWidth + kRight;
    const int height = kTop + kPlotHeight + kBottom;
    const int baseline = kTop + kPlotHeight;

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" viewBox=\"0 0 " + std::to_string(width) + ' ' + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"" + std::string(label) +
                      "\">"
                      "<defs><pattern id=\"" +
                      std::string(hatch) +
                      "\" width=\"6\" height=\"6\" "
                      "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
                      "<rect width=\"6\" height=\"6\" fill=\"#fff3e0\"/>"
                      "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#e07b00\" "
                      "stroke-width=\"3\"/></pattern></defs>";
    // The hours' grid and their labels.
    for (int hours = 0; hours <= axisHours; hours += kHoursPerTick) {
        const std::string y = Number(baseline - hours * perHour);
        svg += "<line class=\"grid\" x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
               std::to_string(kLeft + plotWidth) + "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
        svg += "<text class=\"hours\" x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + y +
               "\" dy=\"4\">" + std::to_string(hours) + " h</text>";
    }
    const LabelEvery step = LabelStep(bar);
    const int gap = bar >= 4 ? 1 : 0;
    int64_t nextLabelX = 0;  // where a label has room again
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int64_t x = kLeft + static_cast<int64_t>(i) * bar;
        svg += "<g>";
        if (!bars[i].tip.empty()) {
            svg += "<title>";
            AppendHtmlText(svg, bars[i].tip);
            svg += "</title>";
        }
        double known = 0;
        for (const BarPart& part : bars[i].parts) {
            const double height = std::min<double>(kPlotHeight - known, part.hours * perHour);
            if (height <= 0) continue;
            svg += "<rect class=\"" + std::string(part.cssClass) + "\"";
            if (!part.fill.empty()) svg += " fill=\"" + std::string(part.fill) + "\"";
            svg += " x=\"" + std::to_string(x) + "\" y=\"" + Number(baseline - known - height) +
                   "\" width=\"" + std::to_string(bar - gap) + "\" height=\"" + Number(height) +
                   "\"";
            if (part.tip.empty()) {
                svg += "/>";
            } else {
                svg += "><title>";
                AppendHtmlText(svg, part.tip);
                svg += "</title></rect>";
            }
            known += height;
        }
        if (bars[i].unknown) {
            // The cap shows that it ran longer, not how much: it never reaches past the axis.
            const double cap = std::min<double>(kUnknownCap, kPlotHeight - known);
            svg += "<rect class=\"unknown\" fill=\"url(#" + std::string(hatch) + ")\" x=\"" +
                   std::to_string(x) + "\" y=\"" + Number(baseline - known - cap) + "\" width=\"" +
                   std::to_string(bar - gap) + "\" height=\"" + Number(cap) + "\"/>";
        }
        svg += "</g>";
        // The first day has its whole date; a label too near the one before is left out.
        const std::string date =
            i == 0 ? PeriodLabel(bars[i].day, ChartPeriod::Day) : DateLabel(bars[i].day, step);
        if (!date.empty() && x >= nextLabelX) {
            nextLabelX = x + kLabelRoom + (i == 0 ? kLabelRoom / 2 : 0);
            svg += "<line class=\"tick\" x1=\"" + std::to_string(x) + "\" x2=\"" +
                   std::to_string(x) + "\" y1=\"" + std::to_string(baseline) + "\" y2=\"" +
                   std::to_string(baseline + 5) + "\"/><text class=\"date\" x=\"" +
                   std::to_string(x) + "\" y=\"" + std::to_string(baseline + 18) + "\">";
            AppendHtmlText(svg, date);
            svg += "</text>";
        }
    }
    svg += "<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
           std::to_string(kLeft + plotWidth) + "\" y1=\"" + std::to_string(baseline) + "\" y2=\"" +
           std::to_string(baseline) + "\"/></svg>";
    return svg;
}

}  // namespace

std::string DayChartSvg(const std::vector<DayPoint>& days, const VantorTexts& texts) {
    std::vector<Bar> bars;
    const std::vector<ChartPoint> points = PeriodChartPoints(days, ChartPeriod::Day, texts);
    for (std::size_t i = 0; i < days.size(); ++i) {
        bars.push_back({days[i].day,
                        Cp936ToUtf8(points[i].tip),
                        {{points[i].hours, "known", {}, {}}},
                        points[i].unknown});
    }
    return BarChartSvg(bars, "Hours awake per day", "unknown");
}

std::string_view UserChartColour(std::size_t account) {
    return kUserChartColours[account % kUserChartColours.size()];
}

std::string UserChartSvg(const UserTimes& times, const VantorTexts& texts) {
    std::vector<Bar> bars;
    for (const UserDayPoint& d : times.days) {
        Bar& bar = bars.emplace_back();
        bar.day = d.day;
        for (std::size_t a = 0; a < times.accounts.size(); ++a) {
            bar.unknown = bar.unknown || d.unknown[a];
            if (d.seconds[a] == 0 && !d.unknown[a]) continue;
            // The account's name as the log gave it; the rest of the tip the program's words.
            const std::string words = Cp936ToUtf8(
                UserBarTip({}, d.day, d.seconds[a], d.unknown[a], ChartPeriod::Day, texts));
            bar.parts.push_back({static_cast<double>(d.seconds[a]) / 3600.0, "account",
                                 UserChartColour(a),
                                 UserNameToUtf8(times.accounts[a].name) + words});
        }
    }
    return BarChartSvg(bars, "Hours signed in per day, by account", "unknown-sign-in");
}
