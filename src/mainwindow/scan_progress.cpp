/*
 * Shows a label, a bar and a busy cursor in the status bar once a scan has lasted showAfter_.
 * Either the timer or a late enough Show call gets there first and runs Appear; a null bar_ means
 * neither has, and the destructor undoes what Appear set up.
 */
#include "mainwindow/scan_progress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kSteps = 1000;  // the bar's range: counts of any size fit an int

}  // namespace

ScanProgress::ScanProgress(QStatusBar* statusBar, std::chrono::milliseconds showAfter)
    : statusBar_(statusBar), showAfter_(showAfter) {
    started_.start();
    delay_ = new QTimer(statusBar_);
    delay_->setSingleShot(true);
    // Not by Show: a timer may fire a little early.
    QObject::connect(delay_, &QTimer::timeout, statusBar_, [this] {
        if (bar_ == nullptr) Appear();
        Update();
    });
    delay_->start(showAfter_);
}

ScanProgress::~ScanProgress() {
    // Stops the pending timeout, whose lambda uses this object.
    delete delay_;
    if (bar_ == nullptr) return;
    delete word_;
    delete bar_;
    // Override cursors are stacked, so this is reached only if Appear pushed one.
    QApplication::restoreOverrideCursor();
}

void ScanProgress::Appear() {
    // 正在读取… : reading
    word_ = new QLabel(QStringLiteral("正在读取…"), statusBar_);
    bar_ = new QProgressBar(statusBar_);
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(160);
    statusBar_->addPermanentWidget(word_);
    statusBar_->addPermanentWidget(bar_);
    word_->show();
    bar_->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (QWidget* window = statusBar_->window(); !window->isVisible()) window->show();
}

void ScanProgress::Show(uint64_t done, uint64_t total) {
    done_ = done;
    total_ = total;
    if (bar_ == nullptr) {
        if (started_.elapsed() < showAfter_.count()) return;
        Appear();
    }
    Update();
}

void ScanProgress::Update() {
    if (total_ == 0) {
        bar_->setRange(0, 0);  // how far is not known: the bar only moves
    } else {
        bar_->setRange(0, kSteps);
        // Multiplied before the integer division: 3 of 8 gives 375. The min keeps a count beyond
        // the total at 1000.
        bar_->setValue(static_cast<int>(std::min(done_, total_) * kSteps / total_));
    }
}
