/*
 * Holds the window against vantor-report on one real saved log: both read the same file, and rows,
 * markers, status panes and chart bars must agree. The report is run inside the test process and
 * its JSON is the expected side, so few values are written down here. The test is skipped where
 * the folder of real logs is not present.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableView>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "gui_fixtures.h"
#include "history/logs/log_file.h"
#include "mainwindow/UnitFormVantor.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/session_table_model.h"
#include "report/report_main.h"
#include "support/problem_text_checks.h"
#include "support/test_paths.h"

namespace {

/// vantor-report's JSON of the file, its times by this computer's zone rules as the window's.
nlohmann::json ReportOf(const std::string& path) {
    // The arguments are laid out as for a main function, with the program name first. path has to
    // outlive the call, since argv only points into it.
    const char* argv[] = {"vantor-report", "--format", "json", path.c_str()};
    std::ostringstream out, err;
    // The exit code is checked and the error stream goes into the message, so that a failed run
    // explains itself.
    EXPECT_EQ(RunReport(static_cast<int>(std::size(argv)), argv, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

/// 0 for a green marker, 1 for an orange one.
int MarkerOf(const QAbstractItemModel& model, int row) {
    const auto marker = qvariant_cast<QPixmap>(model.index(row, 0).data(Qt::DecorationRole));
    // Looks at one pixel inside the marker and compares red with green instead of naming exact
    // shades: red 255 over green 165 gives 1, while a green at least as strong as the red gives 0.
    const QColor centre = marker.toImage().pixelColor(8, 8);
    return centre.red() > centre.green() ? 1 : 0;
}

}  // namespace

TEST(FormVantorRealLog, ShowsTheSavedXpLogWithTheRowsAndFiguresOfTheReport) {
    const std::string dir = RealLogsDir();
    if (dir.empty()) GTEST_SKIP() << "no real saved logs beside the project";
    const std::string path = dir + "/plaso-winxp-SysEvent.Evt";
    TFormVantor w(
        [path] {
            // The problem is kept only for the failure message, which then says why the file could
            // not be opened.
            ReadProblem problem;
            auto source = OpenLogFile(path, problem);
            EXPECT_TRUE(source) << problem;
            return source;
        },
        QString::fromStdString(path), false, LogOrigin::Saved);
    AwaitRead(w);
    const nlohmann::json report = ReportOf(path);
    const nlohmann::json& sessions = report["sessions"];
    const QAbstractItemModel& rows = *w.RzLWMsg->model();
    // The fixed count keeps two empty lists from passing as equal.
    ASSERT_EQ(sessions.size(), 24u);
    ASSERT_EQ(rows.rowCount(), static_cast<int>(sessions.size()));

    // Pairs each column with its key in the report. The cells are compared as displayed text, so
    // the formatting has to match too.
    const std::pair<int, const char*> columns[] = {{SessionTableModel::Boot, "boot"},
                                                   {SessionTableModel::Shutdown, "shutdown"},
                                                   {SessionTableModel::RunTime, "run_time"},
                                                   {SessionTableModel::User, "user"},
                                                   {SessionTableModel::Status, "status"}};
    for (int row = 0; row < rows.rowCount(); ++row) {
        const nlohmann::json& session = sessions[static_cast<std::size_t>(row)];
        for (const auto& [column, key] : columns) {
            EXPECT_EQ(rows.index(row, column).data().toString().toStdString(),
                      session[key].get<std::string>())
                << "row " << row << ", " << key;
        }
        EXPECT_EQ(MarkerOf(rows, row), session["marker"].get<int>()) << "row " << row;
    }
    // The two sides are opposites: the header tells whether the column is hidden, the report
    // whether it is visible.
    EXPECT_EQ(w.RzLWMsg->horizontalHeader()->isSectionHidden(SessionTableModel::User),
              !report["user_column_visible"].get<bool>());

    // In the order of the report's panes array, as they are compared by index.
    const QLabel* panes[] = {w.RzStatusPane1, w.RzStatusPane2, w.RzStatusPane3, w.RzStatusPane4};
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        EXPECT_EQ(panes[i]->text().toStdString(), report["summary"]["panes"][i].get<std::string>())
            << i;
    }

    const std::vector<ChartPoint>& bars = w.Chart1->Series1->points();
    const nlohmann::json& chart = report["chart"];
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(bars.size(), chart.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].label, chart[i]["label"].get<std::string>()) << i;
        // Allows for the last few bits of a double, since the hours have been written to JSON text
        // and read back.
        EXPECT_DOUBLE_EQ(bars[i].hours, chart[i]["hours"].get<double>()) << i;
    }
}
