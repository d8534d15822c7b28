#include "report/day_chart_svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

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

std::string DayChartSvg(const std::vector<DayPoint>& days, const VantorTexts& texts) {
    if (days.empty()) return {};
    const auto count = static_cast<int64_t>(days.size());
    const int bar =
        static_cast<int>(std::clamp<int64_t>(kWidestPlot / count, kNarrowestBar, kWidestBar));
    const int64_t plotWidth = bar * count;
    double most = 24;
    for (const DayPoint& d : days) most = std::max(most, static_cast<double>(d.seconds) / 3600.0);
    const int axisHours = static_cast<int>(std::ceil(most / kHoursPerTick)) * kHoursPerTick;
    const double perHour = static_cast<double>(kPlotHeight) / axisHours;
    const int64_t width = kLeft + plotWidth + kRight;
    const int height = kTop + kPlotHeight + kBottom;
    const int baseline = kTop + kPlotHeight;

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" viewBox=\"0 0 " + std::to_string(width) + ' ' + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"Hours awake per day\">"
                      "<defs><pattern id=\"unknown\" width=\"6\" height=\"6\" "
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
    const std::vector<ChartPoint> points = PeriodChartPoints(days, ChartPeriod::Day, texts);
    const LabelEvery step = LabelStep(bar);
    const int gap = bar >= 4 ? 1 : 0;
    int64_t nextLabelX = 0;  // where a label has room again
    for (std::size_t i = 0; i < days.size(); ++i) {
        const int64_t x = kLeft + static_cast<int64_t>(i) * bar;
        const double known = std::min<double>(kPlotHeight, points[i].hours * perHour);
        svg += "<g><title>";
        AppendHtmlText(svg, Cp936ToUtf8(points[i].tip));
        svg += "</title>";
        if (known > 0) {
            svg += "<rect class=\"known\" x=\"" + std::to_string(x) + "\" y=\"" +
                   Number(baseline - known) + "\" width=\"" + std::to_string(bar - gap) +
                   "\" height=\"" + Number(known) + "\"/>";
        }
        if (points[i].unknown) {
            // The cap shows that it ran longer, not how much: it never reaches past the axis.
            const double cap = std::min<double>(kUnknownCap, kPlotHeight - known);
            svg += "<rect class=\"unknown\" fill=\"url(#unknown)\" x=\"" + std::to_string(x) +
                   "\" y=\"" + Number(baseline - known - cap) + "\" width=\"" +
                   std::to_string(bar - gap) + "\" height=\"" + Number(cap) + "\"/>";
        }
        svg += "</g>";
        // The first day has its whole date; a label too near the one before is left out.
        const std::string label =
            i == 0 ? PeriodLabel(days[i].day, ChartPeriod::Day) : DateLabel(days[i].day, step);
        if (!label.empty() && x >= nextLabelX) {
            nextLabelX = x + kLabelRoom + (i == 0 ? kLabelRoom / 2 : 0);
            svg += "<line class=\"tick\" x1=\"" + std::to_string(x) + "\" x2=\"" +
                   std::to_string(x) + "\" y1=\"" + std::to_string(baseline) + "\" y2=\"" +
                   std::to_string(baseline + 5) + "\"/><text class=\"date\" x=\"" +
                   std::to_string(x) + "\" y=\"" + std::to_string(baseline + 18) + "\">";
            AppendHtmlText(svg, label);
            svg += "</text>";
        }
    }
    svg += "<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" x2=\"" +
           std::to_string(kLeft + plotWidth) + "\" y1=\"" + std::to_string(baseline) + "\" y2=\"" +
           std::to_string(baseline) + "\"/></svg>";
    return svg;
}
