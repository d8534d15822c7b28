#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <cstdint>

class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;

/// While the window reads a log for longer than showAfter, shows that it is reading and how
/// far: 正在读取… and a progress bar at the right of the status bar, and a busy cursor (the
/// window still takes input). A window not shown yet is shown then. All of it goes again when
/// the object is destroyed, once the reading is over.
class ScanProgress {
  public:
    explicit ScanProgress(QStatusBar* statusBar,
                          std::chrono::milliseconds showAfter = std::chrono::milliseconds(300));
    ~ScanProgress();
    ScanProgress(const ScanProgress&) = delete;
    ScanProgress& operator=(const ScanProgress&) = delete;

    /// How far reading has come: done of total, as the source counts; total 0 when not known.
    void Show(uint64_t done, uint64_t total);

  private:
    void Appear();
    void Update();

    QStatusBar* statusBar_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer started_;
    QTimer* delay_ = nullptr;  ///< shows a reading that tells no progress
    QLabel* word_ = nullptr;   ///< once shown
    QProgressBar* bar_ = nullptr;
    uint64_t done_ = 0, total_ = 0;
};
