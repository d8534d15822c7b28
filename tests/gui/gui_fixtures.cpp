/*
 * Feeds scripted logs to the window and reads back what it then shows, so that tests can compare
 * plain values. A test passes a ScriptedLogs factory to the window, waits with AwaitRead for the
 * read to end, and then takes ColumnTexts, Markers and Captions, or all of them at once through
 * ContentsOf. The factory refers to its ScriptedLogs object, which must outlive the window's use
 * of it. OpenedUrls and NextBoxes take the places of desktop and user while they live.
 */
#include "gui_fixtures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

#include "history/event_codes.h"
#include "mainwindow/run_time_chart_view.h"
#include "mainwindow/session_table_model.h"

uint32_t Utc(const char* text) {
    QDateTime t =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // fromString yields local time; setTimeZone keeps the digits and reads them as UTC, where
    // toUTC() would shift them. Utc("1970-01-02 00:00:00") is 86400.
    t.setTimeZone(QTimeZone::utc());
    return static_cast<uint32_t>(t.toSecsSinceEpoch());
}

ScriptedSource::Entry Boot(const char* utc) { return {kBootEvent, Utc(utc), kNoAccountName}; }
ScriptedSource::Entry Shutdown(const char* utc) {
    return {kShutdownEvent, Utc(utc), kNoAccountName};
}
ScriptedSource::Entry Login(const char* utc, std::string user) {
    return {kServiceControlEvent, Utc(utc), std::move(user)};
}

LogEntries FiveSessionLog() {
    return {
        Login("2024-03-10 08:01:00", "alice"), Boot("2024-03-10 08:00:00"),
        Shutdown("2024-03-09 18:00:00"),       Login("2024-03-09 09:05:00", "bob"),
        Boot("2024-03-09 09:00:00"),           Login("2024-03-08 10:02:00", "alice"),
        Boot("2024-03-08 10:00:00"),           Shutdown("2024-03-07 23:00:00"),
        Boot("2024-03-07 20:00:00"),           Shutdown("2024-03-06 18:00:00"),
    };
}

ScriptedLog UnopenableLog() { return ScriptedLog({}, false); }
ScriptedLog DamagedLog(LogEntries entries) { return ScriptedLog(std::move(entries), true, true); }

TFormVantor::SourceFactory ScriptedLogs::factory() {
    return [this] {
        // With two logs, calls 0, 1 and 2 take logs 0, 1 and 1. There must be at least one log, as
        // size() - 1 wraps around at zero.
        const std::size_t i =
            std::min<std::size_t>(static_cast<std::size_t>(calls_), logs_.size() - 1);
        ++calls_;
        const ScriptedLog& log = logs_[i];
        return std::make_unique<ScriptedSource>(log.entries, log.opens, log.failsAtEnd);
    };
}

OpenedUrls::OpenedUrls() {
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
}

OpenedUrls::~OpenedUrls() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void OpenedUrls::open(const QUrl& url) { urls.push_back(url); }

void AwaitRead(const TFormVantor& w) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.reading(); }, 60'000)) << "the read never ended";
}

void ShowAndActivate(TFormVantor& w) {
    w.show();
    // A failed ASSERT_ leaves this helper alone; the calling test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A modal box keeps its caller in a nested event loop, which still delivers timer events, so this
// timer can close it.
NextBoxes::NextBoxes() { startTimer(5); }

void NextBoxes::timerEvent(QTimerEvent*) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ++seen;
    // What the box says is taken before the click, which may end its life.
    text = box->text();
    title = box->windowTitle();
    iconKey = box->windowIcon().cacheKey();
    box->buttons().front()->click();
}

std::vector<QString> ColumnTexts(const QAbstractItemModel& model, int column) {
    std::vector<QString> texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts.push_back(model.index(row, column).data().toString());
    }
    return texts;
}

std::vector<QString> Captions(const TFormVantor& w) {
    return {w.RzStatusPane1->text(), w.RzStatusPane2->text(), w.RzStatusPane3->text(),
            w.RzStatusPane4->text()};
}

std::vector<int> Markers(const TFormVantor& w) {
    std::vector<int> markers;
    const QAbstractItemModel& model = *w.RzLWMsg->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto marker = qvariant_cast<QPixmap>(model.index(row, 0).data(Qt::DecorationRole));
        // The pixel at (8, 8) has to lie inside the marker, so the image must be at least 9 pixels
        // each way. Orange has more red than green, green has less.
        const QColor centre = marker.toImage().pixelColor(8, 8);
        markers.push_back(centre.red() > centre.green() ? 1 : 0);
    }
    return markers;
}

WindowContents ContentsOf(const TFormVantor& w) {
    WindowContents c;
    for (int column = 1; column < SessionTableModel::ColumnCount; ++column) {
        c.columns.push_back(ColumnTexts(*w.RzLWMsg->model(), column));
    }
    c.markers = Markers(w);
    c.captions = Captions(w);
    for (const ChartPoint& p : w.Chart1->Series1->points()) c.bars.emplace_back(p.label, p.hours);
    return c;
}
