#include "mainwindow/session_table_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPixmap>
#include <QSignalSpy>

#include "gui_fixtures.h"
#include "support/user_name_cases.h"

namespace {

// Code page 936 as the core hands the texts over.
const std::string kNormal = "\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";            // "正常关机"
const std::string kAbnormal = "\xB7\xC7\xD5\xFD\xB3\xA3\xB9\xD8\xBB\xFA";  // "非正常关机"
const std::string kEightHours =
    "8 \xCA\xB1"
    "30 \xB7\xD6";  // "8 时30 分"

std::vector<SessionRow> TwoRows() {
    return {
        {SessionMarker::Normal, "2024-03-09 09:00:00", "2024-03-09 17:30:00", kEightHours, "bob",
         kNormal},
        {SessionMarker::Abnormal, "2024-03-08 10:00:00", "", "", "", kAbnormal},
    };
}

QColor MarkerCentre(const SessionTableModel& model, int row) {
    const auto marker = qvariant_cast<QPixmap>(model.index(row, 0).data(Qt::DecorationRole));
    EXPECT_EQ(marker.size(), QSize(16, 16));
    return marker.toImage().pixelColor(8, 8);
}

}  // namespace

TEST(SessionTableModel, PassesTheModelTesterAcrossResets) {
    SessionTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(TwoRows());
    model.setRows({});
    model.setRows(TwoRows());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

TEST(SessionTableModel, ShowsTheRowTextsDecodedInTheirColumns) {
    SessionTableModel model;
    model.setRows(TwoRows());
    EXPECT_EQ(ColumnTexts(model, 0), (std::vector<QString>{"", ""}));
    EXPECT_EQ(ColumnTexts(model, 1),
              (std::vector<QString>{"2024-03-09 09:00:00", "2024-03-08 10:00:00"}));
    EXPECT_EQ(ColumnTexts(model, 2), (std::vector<QString>{"2024-03-09 17:30:00", ""}));
    EXPECT_EQ(ColumnTexts(model, 3), (std::vector<QString>{"8 时30 分", ""}));
    EXPECT_EQ(ColumnTexts(model, 4), (std::vector<QString>{"bob", ""}));
    EXPECT_EQ(ColumnTexts(model, 5), (std::vector<QString>{"正常关机", "非正常关机"}));
}

TEST(SessionTableModel, ShowsUserNamesAsTheReportDoes) {
    std::vector<SessionRow> rows;
    std::vector<QString> shown;
    for (const auto& c : kUserNameCases) {
        rows.push_back({SessionMarker::Normal, "2024-03-09 09:00:00", "", "", c.bytes, kNormal});
        shown.push_back(QString::fromStdString(c.shown));
    }
    SessionTableModel model;
    model.setRows(rows);
    EXPECT_EQ(ColumnTexts(model, SessionTableModel::User), shown);
}

TEST(SessionTableModel, MarksRowsGreenOrOrangeOnTransparentGround) {
    SessionTableModel model;
    model.setRows(TwoRows());
    const QColor green = MarkerCentre(model, 0);
    EXPECT_GT(green.green(), green.red());
    EXPECT_GT(green.green(), green.blue());
    const QColor orange = MarkerCentre(model, 1);
    EXPECT_GT(orange.red(), orange.green());
    EXPECT_GT(orange.green(), orange.blue());
    const auto marker = qvariant_cast<QPixmap>(model.index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(marker.toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
}

TEST(SessionTableModel, NamesTheColumnsInTheListOrder) {
    SessionTableModel model;
    std::vector<QString> headers;
    for (int c = 0; c < model.columnCount(); ++c) {
        headers.push_back(model.headerData(c, Qt::Horizontal).toString());
    }
    EXPECT_EQ(headers,
              (std::vector<QString>{"", "开机时间", "关机时间", "运行时长", "登录用户", "信息"}));
}

TEST(SessionTableModel, HoldsAHundredThousandRowsInOneReset) {
    SessionTableModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    std::vector<SessionRow> rows(100000, TwoRows()[0]);
    rows.back().user = "last";
    model.setRows(std::move(rows));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(model.index(99999, SessionTableModel::User).data().toString(), "last");
}
