#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <cstdint>

#include "history/logs/event_source.h"

class QProgressBar;
class QStatusBar;

/// While the window reads a log for longer than showAfter, shows that it is reading and how
/// far: a progress bar at the right of the status bar and a busy cursor, and lets the window
/// paint (it takes no input meanwhile, so no second Refresh can start). A window not shown yet
/// (the first Refresh runs while it is built) is shown then. The bar and the cursor go again
/// when the object is destroyed, once the reading is over.
class ScanProgress {
  public:
    explicit ScanProgress(QStatusBar* statusBar,
                          std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));
    ~ScanProgress();
    ScanProgress(const ScanProgress&) = delete;
    ScanProgress& operator=(const ScanProgress&) = delete;

    /// What a source calls as it reads; valid while the object lives.
    ReadProgress Hook();

  private:
    void Show(uint64_t done, uint64_t total);

    QStatusBar* statusBar_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer started_, painted_;
    QProgressBar* bar_ = nullptr;  ///< once shown
};
