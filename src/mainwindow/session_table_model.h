#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <vector>

#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

/// The rows of the session list as a table of six columns: the marker, boot time, shutdown
/// time, run time, user and status. Never sorted: row i is history record i.
class SessionTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    /// In the order of SessionColumnCaptions.
    enum Column { Marker, Boot, Shutdown, RunTime, User, Status, ColumnCount };
    static_assert(ColumnCount == kSessionColumns);

    explicit SessionTableModel(QObject* parent = nullptr);

    /// Replaces every row.
    void setRows(std::vector<SessionRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Column texts for DisplayRole; the green (Normal) or orange (Abnormal) marker for
    /// DecorationRole of the first column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QString cellText(const SessionRow& row, int column) const;

    std::vector<SessionRow> rows_;
    QPixmap markers_[2];
};
