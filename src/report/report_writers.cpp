/*
 * Prints a finished ReportDocument either as one JSON object or as an aligned text table. The JSON
 * writer builds its arrays first and dumps the whole object at once. The table writer makes two
 * passes over its cells, since no line can be padded before the widest cell of each column is
 * known. It measures in terminal columns rather than bytes, because a Chinese character takes
 * three bytes in UTF-8 but two columns on screen.
 */
#include "report/report_writers.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Terminal columns of UTF-8 text: East Asian wide and full-width characters take two.
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        std::size_t len = 1;
        // The lead byte gives the sequence length and the top bits of the code point. A stray
        // continuation byte falls through all three tests and counts as one narrow character.
        if (c >= 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        // Each further byte adds six bits: E5 BC 80 goes 0x5, 0x17C, 0x5F00, which lies in the
        // wide range 0x2E80 to 0xA4CF and counts two. The bound on i + k keeps a sequence cut off
        // at the end of the text from being read past it.
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += len;
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

}  // namespace

void WriteJsonReport(const ReportDocument& doc, std::ostream& out) {
    Json sessions = Json::array();
    for (const auto& s : doc.sessions) {
        sessions.push_back({{"marker", s.marker},
                            {"boot", s.boot},
                            {"shutdown", s.shutdown},
                            {"run_time", s.runTime},
                            {"user", s.user},
                            {"status", s.status},
                            {"run_seconds", s.runSeconds}});
    }
    Json chart = Json::array();
    for (const auto& b : doc.chart) chart.push_back({{"label", b.label}, {"hours", b.hours}});

    // ordered_json keeps the keys in the order written here; the plain json type would sort them
    // by name.
    const Json report = {
        {"source", {{"kind", doc.sourceKind}, {"path", doc.sourcePath}}},
        {"offset_minutes", doc.offsetMinutes},
        {"complete", doc.complete},
        {"sessions", sessions},
        {"user_column_visible", doc.userColumnVisible},
        {"chart", chart},
        {"summary",
         {{"records", doc.records},
          {"days", doc.days},
          {"total_hours", doc.totalHours},
          {"average_hours", doc.averageHours},
          {"panes", doc.panes}}},
    };
    // Texts are valid UTF-8 already; a path given by the user may not be.
    out << report.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

void WriteTableReport(const ReportDocument& doc, std::ostream& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> header = {"", "开机时间", "关机时间", "运行时长", "信息"};
    // Index 4 puts the user column just before the status, which stays last. The session lines
    // below insert at the same index under the same condition, so every line has as many cells as
    // the header and widths can be indexed by any of them.
    if (doc.userColumnVisible) header.insert(header.begin() + 4, "登录用户");
    lines.push_back(header);
    for (const auto& s : doc.sessions) {
        std::vector<std::string> line = {s.marker == 0 ? "" : "!", s.boot, s.shutdown, s.runTime,
                                         s.status};
        if (doc.userColumnVisible) line.insert(line.begin() + 4, s.user);
        lines.push_back(std::move(line));
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(line[c]));
        }
    }
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += line[c];
            // Two spaces separate the columns: in a column 19 wide, a heading of four Chinese
            // characters (8 columns) gets 19 - 8 + 2 = 13. The last cell gets none, so lines carry
            // no trailing padding.
            if (c + 1 < line.size())
                text += std::string(widths[c] - DisplayWidth(line[c]) + 2, ' ');
        }
        out << text << '\n';
    }
    out << doc.panes[0] << "  " << doc.panes[1] << "  " << doc.panes[2] << "  " << doc.panes[3]
        << '\n';
}
