#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <string>
#include <vector>

#include "mainwindow/UnitFormVantor.h"
#include "support/scripted_source.h"

using LogEntries = std::vector<ScriptedSource::Entry>;

/// Seconds since 1970 of a UTC time written "yyyy-MM-dd hh:mm:ss".
uint32_t Utc(const char* text);

/// The three records the scan pairs, at a UTC time.
ScriptedSource::Entry Boot(const char* utc);
ScriptedSource::Entry Shutdown(const char* utc);
ScriptedSource::Entry Login(const char* utc, std::string user);

/// Five sessions, newest first: still running (alice), complete (bob, 9 hours), ended
/// without a clean shutdown (alice), complete without a user (3 hours), and a shutdown with no
/// boot.
LogEntries FiveSessionLog();

/// A log as one Refresh finds it: its records, newest first, and whether it opens and whether
/// reading fails after the last record.
struct ScriptedLog {
    ScriptedLog(LogEntries entries = {}, bool opens = true, bool failsAtEnd = false)
        : entries(std::move(entries)), opens(opens), failsAtEnd(failsAtEnd) {}
    LogEntries entries;
    bool opens;
    bool failsAtEnd;
};

/// A log that cannot be opened, and one cut off by damage after its records.
ScriptedLog UnopenableLog();
ScriptedLog DamagedLog(LogEntries entries);

/// Hands out a fresh source over logs[i] at call i, the last log again after the end, and
/// counts the calls.
class ScriptedLogs {
  public:
    explicit ScriptedLogs(std::vector<ScriptedLog> logs) : logs_(std::move(logs)) {}
    TFormVantor::SourceFactory factory();
    int calls() const { return calls_; }

  private:
    std::vector<ScriptedLog> logs_;
    int calls_ = 0;
};

/// Takes the desktop's "https" and "mailto" addresses while it lives, so that no browser or
/// mail program is started, and keeps what was opened.
class OpenedUrls : public QObject {
    Q_OBJECT

  public:
    OpenedUrls();
    ~OpenedUrls() override;

    std::vector<QUrl> urls;

  public slots:
    void open(const QUrl& url);
};

/// Waits until the Refresh under way has filled the window (the window reads on a thread of
/// its own); fails the test when it takes longer than a minute.
void AwaitRead(const TFormVantor& w);

/// Shows w and makes it the active window, as keys need it.
void ShowAndActivate(TFormVantor& w);

/// Closes, with its first button, each message box that opens modally while it lives, and
/// keeps what the last one said.
class NextBoxes : public QObject {
  public:
    NextBoxes();
    int seen = 0;
    QString text;
    QString title;
    qint64 iconKey = 0;  ///< the cache key of the box's window icon

  private:
    void timerEvent(QTimerEvent*) override;
};

/// The text of every row of a table model in one column.
std::vector<QString> ColumnTexts(const class QAbstractItemModel& model, int column);

/// The captions of the four figure panes, left to right.
std::vector<QString> Captions(const TFormVantor& w);

/// 0 for a green marker, 1 for an orange one, per row of the list.
std::vector<int> Markers(const TFormVantor& w);

/// Every cell text and marker of the list, the four captions and the chart's points.
struct WindowContents {
    std::vector<std::vector<QString>> columns;
    std::vector<int> markers;
    std::vector<QString> captions;
    std::vector<std::pair<std::string, double>> bars;
    bool operator==(const WindowContents&) const = default;
};

WindowContents ContentsOf(const TFormVantor& w);
