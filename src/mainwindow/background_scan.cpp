#include "mainwindow/background_scan.h"

#include <QThread>

BackgroundScan::BackgroundScan(SourceFactory openSource, LocalTimeRule localTime, QObject* parent)
    : QObject(parent) {
    thread_ = QThread::create(
        [this, openSource = std::move(openSource), localTime] { read(openSource, localTime); });
    thread_->start();
}

BackgroundScan::~BackgroundScan() {
    cancel_ = true;
    thread_->wait();
    delete thread_;
}

void BackgroundScan::read(const SourceFactory& openSource, LocalTimeRule localTime) {
    // Every signal is posted to this object, so that those not yet delivered go with it.
    const auto post = [this](auto emitIt) {
        QMetaObject::invokeMethod(this, emitIt, Qt::QueuedConnection);
    };
    const std::unique_ptr<EventSource> source = openSource();
    source->SetCancel(&cancel_);
    source->SetProgress([&](uint64_t done, uint64_t total) {
        post([this, done, total] { emit progressed(done, total); });
    });
    outcome_ =
        ScanEventLog(*source, localTime, sessions_, [&] { post([this] { emit opened(); }); });
    post([this] { emit finished(); });
}
