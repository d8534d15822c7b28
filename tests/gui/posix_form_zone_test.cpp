// The window reads each record by this computer's zone rules at its own instant.
#include <gtest/gtest.h>

#include <QTableView>
#include <QToolButton>

#include "gui_fixtures.h"
#include "mainwindow/session_table_model.h"
#include "support/scoped_time_zone.h"

TEST(FormVantor, ShowsEachRecordByTheZoneRulesOfItsOwnDate) {
    ScopedTimeZone tz("America/New_York");
    // 08:10 to 17:35 on the wall clock of New York in July (EDT) and in January (EST).
    ScriptedLogs logs(
        {ScriptedLog({Shutdown("2024-07-15 21:35:00"), Boot("2024-07-15 12:10:00"),
                      Shutdown("2024-01-15 22:35:00"), Boot("2024-01-15 13:10:00")})});
    TFormVantor w(logs.factory());
    AwaitRead(w);
    for (int fill = 0; fill < 2; ++fill) {
        if (fill == 1) {
            w.TBRefresh->click();
            AwaitRead(w);
        }
        const QAbstractItemModel& rows = *w.RzLWMsg->model();
        EXPECT_EQ(ColumnTexts(rows, SessionTableModel::Boot),
                  (std::vector<QString>{"2024-07-15 08:10:00", "2024-01-15 08:10:00"}));
        EXPECT_EQ(ColumnTexts(rows, SessionTableModel::Shutdown),
                  (std::vector<QString>{"2024-07-15 17:35:00", "2024-01-15 17:35:00"}));
        EXPECT_EQ(ColumnTexts(rows, SessionTableModel::RunTime),
                  (std::vector<QString>{"9 时25 分", "9 时25 分"}));
    }
}
