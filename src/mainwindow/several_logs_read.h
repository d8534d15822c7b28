#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "history/time/local_time_rule.h"
#include "mainwindow/several_logs.h"

class QThread;

/// ReadSeveralLogs on a thread of its own, so that the window answers while a folder of logs
/// is looked at and each computer read for its figures. finished comes on the thread that made
/// it, never after it is destroyed.
class SeveralLogsRead : public QObject {
    Q_OBJECT

  public:
    /// Starts reading the logs paths hold at once.
    SeveralLogsRead(std::vector<std::string> paths, LocalTimeRule localTime,
                    QObject* parent = nullptr);
    /// Waits for the reading thread, which reads on to its end.
    ~SeveralLogsRead() override;

    /// Once finished: what was read; nothing when memory ran out.
    SeveralLogs& result() { return result_; }

  signals:
    void finished();

  private:
    SeveralLogs result_;
    QThread* thread_ = nullptr;
};
