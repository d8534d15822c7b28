#pragma once

#include <QLabel>
#include <QTimer>

/// A status-bar pane showing the local date and time in the system's short date and long time
/// format, refreshing itself twice a second.
class ClockStatusPane : public QLabel {
    Q_OBJECT

  public:
    explicit ClockStatusPane(QWidget* parent = nullptr);

  private:
    void showNow();

    QTimer ticker_;
    QString timeFormat_;
};
