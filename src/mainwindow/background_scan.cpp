#include "mainwindow/background_scan.h"

#include <QThread>
#include <utility>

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
    // Open() is asked by the scan: a source tells that it opened by its first progress, or else
    // by its end.
    bool toldOpened = false;
    const auto tellOpened = [&] {
        if (!std::exchange(toldOpened, true)) post([this] { emit opened(); });
    };
    source->SetProgress([&](uint64_t done, uint64_t total) {
        tellOpened();
        post([this, done, total] { emit progressed(done, total); });
    });
    outcome_ = ScanEventLog(*source, localTime, sessions_);
    if (outcome_.opened) tellOpened();
    post([this] { emit finished(); });
}
