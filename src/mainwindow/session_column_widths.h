#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "refresh/session_columns.h"

class QTableView;

/// Shares the room a growing list gains between the run-time, user and 信息 columns, so that a
/// maximised window shows long run times and names whole; below the widths as laid out the
/// columns keep those, but for the user column, which gives the 信息 column what its widest text
/// lacks, down to its caption's width. A column dragged to another width by hand is left as it
/// is.
class SessionColumnWidths : public QObject {
    Q_OBJECT

  public:
    /// Watches list's size from now on; widestStatus is the longest text of the 信息 column.
    SessionColumnWidths(QTableView* list, QString widestStatus);

    bool eventFilter(QObject* watched, QEvent* event) override;

    /// Sets the shared columns for the list's present width, as each resize does; for a column
    /// shown or hidden, which resizes nothing.
    void share();

  private:
    /// The width the 信息 column needs for widestStatus whole, in the list's font and style.
    int statusNeed() const;

    QTableView* list_;
    QString widestStatus_;
    std::array<int, session_column::Count> set_{};  ///< the width last given to each column
};
