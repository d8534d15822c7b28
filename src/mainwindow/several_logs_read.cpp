/*
 * Runs the reading on a worker thread that fills result_, and passes the thread's end on as
 * finished.
 */
#include "mainwindow/several_logs_read.h"

#include <QThread>
#include <new>
#include <utility>

SeveralLogsRead::SeveralLogsRead(std::vector<std::string> paths, LocalTimeRule localTime,
                                 QObject* parent)
    : QObject(parent) {
    thread_ = QThread::create([this, paths = std::move(paths), localTime] {
        try {
            result_ = ReadSeveralLogs(paths, localTime);
        } catch (const std::bad_alloc&) {
            result_ = {};
        }
    });
    connect(thread_, &QThread::finished, this, &SeveralLogsRead::finished);
    thread_->start();
}

SeveralLogsRead::~SeveralLogsRead() {
    // The worker writes to result_ through this, so it must end before the members go.
    thread_->wait();
    delete thread_;
}
