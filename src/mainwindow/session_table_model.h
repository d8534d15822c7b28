#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <vector>

#include "refresh/session_columns.h"
#include "refresh/session_rows.h"

/// The rows of the session list as a table of the columns of kSessionColumns. Never sorted:
/// row i is history record i.
class SessionTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using enum session_column::Index;
    static constexpr int ColumnCount = session_column::Count;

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
    std::vector<SessionRow> rows_;
    QPixmap markers_[2];
};
