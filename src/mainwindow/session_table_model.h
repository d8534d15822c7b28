#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <vector>

#include "refresh/session_columns.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"

/// The rows of the session list as a table of the columns of kSessionColumns. Never sorted:
/// row i is history record i.
class SessionTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using enum session_column::Index;
    static constexpr int ColumnCount = session_column::Count;
    /// The tooltip of a cell that its column cuts off (WithWholeText), as rich text.
    static constexpr int WholeTextTipRole = Qt::UserRole + 1;

    /// texts gives the tooltips' captions and must outlive the model.
    explicit SessionTableModel(QObject* parent = nullptr,
                               const VantorTexts& texts = DefaultVantorTexts());

    /// Replaces every row.
    void setRows(std::vector<SessionRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// Column texts for DisplayRole; the green (Normal) or orange (Abnormal) marker for
    /// DecorationRole of the first column; for ToolTipRole, the tooltips of the shutdown, run
    /// time, user and status cells (session_cell_tips.h) as rich text, so that a name is shown
    /// as it is; for WholeTextTipRole the same with the cell's whole text first.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QString displayText(const SessionRow& row, int column) const;
    QString plainTip(const SessionRow& row, int column) const;

    const VantorTexts& texts_;
    std::vector<SessionRow> rows_;
    QPixmap markers_[2];
};
