#include "mainwindow/background_scan.h"

#include <QThread>
#include <chrono>
#include <new>

namespace {

constexpr std::chrono::milliseconds kProgressEvery(40);

}  // namespace

BackgroundScan::BackgroundScan(SourceFactory openSource, LocalTimeRule localTime,
                               FillTexts fillTexts, QObject* parent)
    : BackgroundScan(
          std::move(openSource),
          [this, localTime, fillTexts = std::move(fillTexts)](EventSource& source,
                                                              const std::function<void()>& opened) {
              outcome_ = ScanEventLog(source, localTime, sessions_, opened);
              if (!cancel_) {
                  timeSeparator_ = fillTexts.timeSeparator;
                  fill_ = FillRefresh(sessions_, localTime, fillTexts.texts,
                                      fillTexts.timeSeparator, fillTexts.origin, true);
              }
          },
          parent) {}

BackgroundScan::BackgroundScan(SourceFactory openSource, Work work, QObject* parent)
    : QObject(parent) {
    thread_ = QThread::create([this, openSource = std::move(openSource), work = std::move(work)] {
        read(openSource, work);
    });
    thread_->start();
}

BackgroundScan::~BackgroundScan() {
    cancel_ = true;
    thread_->wait();
    delete thread_;
}

void BackgroundScan::read(const SourceFactory& openSource, const Work& work) {
    // Every signal is posted to this object, so that those not yet delivered go with it.
    const auto post = [this](auto emitIt) {
        QMetaObject::invokeMethod(this, emitIt, Qt::QueuedConnection);
    };
    try {
        const std::unique_ptr<EventSource> source = openSource();
        source->SetCancel(&cancel_);
        // A source may tell its progress at every record: the window hears of it a few times a
        // second at most, and of its end always.
        auto lastTold = std::chrono::steady_clock::now() - kProgressEvery;
        source->SetProgress([&](uint64_t done, uint64_t total) {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastTold < kProgressEvery && done != total) return;
            lastTold = now;
            post([this, done, total] { emit progressed(done, total); });
        });
        work(*source, [&] { post([this] { emit opened(); }); });
    } catch (const std::bad_alloc&) {
        // What was read goes, to leave memory for the notice; the end is told all the same.
        sessions_.clear();
        fill_ = RefreshFill{};
        outcome_ = ScanOutcome{};
        outcome_.outOfMemory = true;
        outcome_.problem = {ReadProblem{ProblemCode::OutOfMemory, {}, {}, {}}};
    }
    post([this] { emit finished(); });
}
