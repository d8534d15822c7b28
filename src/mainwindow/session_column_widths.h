#pragma once

#include <QObject>
#include <array>

#include "refresh/session_columns.h"

class QTableView;

/// Shares the room a growing list gains between the run-time, user and 信息 columns, so that a
/// maximised window shows long run times and names whole; below the widths as laid out the
/// columns keep those. A column dragged to another width by hand is left as it is.
class SessionColumnWidths : public QObject {
    Q_OBJECT

  public:
    /// Watches list's size from now on.
    explicit SessionColumnWidths(QTableView* list);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Sets the shared columns for the list's present width.
    void share();

    QTableView* list_;
    std::array<int, session_column::Count> set_{};  ///< the width last given to each column
};
