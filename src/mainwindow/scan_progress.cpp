#include "mainwindow/scan_progress.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace {

constexpr int kSteps = 1000;          // the bar's range: counts of any size fit an int
constexpr qint64 kPaintEveryMs = 50;  // how often the window is let paint while reading

}  // namespace

ScanProgress::ScanProgress(QStatusBar* statusBar, std::chrono::milliseconds showAfter)
    : statusBar_(statusBar), showAfter_(showAfter) {
    started_.start();
}

ScanProgress::~ScanProgress() {
    if (bar_ == nullptr) return;
    delete bar_;
    QApplication::restoreOverrideCursor();
}

ReadProgress ScanProgress::Hook() {
    return [this](uint64_t done, uint64_t total) { Show(done, total); };
}

void ScanProgress::Show(uint64_t done, uint64_t total) {
    if (bar_ == nullptr) {
        if (started_.elapsed() < showAfter_.count()) return;
        bar_ = new QProgressBar(statusBar_);
        bar_->setTextVisible(false);
        bar_->setMaximumWidth(160);
        statusBar_->addPermanentWidget(bar_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The first Refresh runs before the window is shown: a long one shows it, unfilled,
        // rather than nothing at all.
        if (QWidget* window = statusBar_->window(); !window->isVisible()) window->show();
    }
    if (total == 0) {
        bar_->setRange(0, 0);  // how far is not known: the bar only moves
    } else {
        bar_->setRange(0, kSteps);
        bar_->setValue(static_cast<int>(std::min(done, total) * kSteps / total));
    }
    if (painted_.isValid() && painted_.elapsed() < kPaintEveryMs) return;
    painted_.start();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
